// The panel's configuration file's two scans under their own names, for the
// tests and the scan's benchmark.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/cfg_scan.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"

namespace vostrel {
namespace {

using emscripten::val;

// [{ uc: code, cc: name }, …] in the order of first occurrence.
val parseCfgDevicesJs(val bytes) {
  JsList out;
  for (const CfgRecord& r : parseCfgDevices(FileBytes(bytes).view()))
    out.record(JsRecord().text("uc", r.code).text("cc", r.name));
  return out.toJs();
}

// A formula's bytes to `to`, eight at a time (the last eight however its
// length falls): the size-optimised build copies byte by byte otherwise. A
// formula is longer than eight bytes.
void copyFormula(char* to, std::string_view f) {
  for (std::size_t i = 0; i + 8 < f.size(); i += 8) std::memcpy(to + i, f.data() + i, 8);
  std::memcpy(to + f.size() - 8, f.data() + f.size() - 8, 8);
}

// [formula, …], distinct, in the order of first occurrence. They cross as
// one text of lines, which JavaScript splits: one decoding and one split,
// where an array made element by element (or parsed from JSON) costs a step
// per formula. A formula is printable ASCII, so it holds no line break and
// decodes to itself. The split ends with the empty text after the last line
// break, which goes.
val parseCfgFormulasJs(val bytes) {
  const FileBytes file(bytes);
  const std::vector<std::string_view> found = parseCfgFormulas(file.view());
  std::size_t size = found.size();
  for (const std::string_view f : found) size += f.size();
  std::string lines(size, '\n');
  char* to = lines.data();
  for (const std::string_view f : found) {
    copyFormula(to, f);
    to += f.size() + 1;
  }
  static const val decoder = val::global("TextDecoder").new_();
  const val view(emscripten::typed_memory_view(lines.size(), reinterpret_cast<const unsigned char*>(lines.data())));
  val formulas = decoder.call<val>("decode", view).call<val>("split", val("\n"));
  formulas.call<void>("pop");
  return formulas;
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(cfg_for_tests) {
  using namespace vostrel;
  expose("parseCfgDevices", &parseCfgDevicesJs);
  expose("parseCfgFormulas", &parseCfgFormulasJs);
}
