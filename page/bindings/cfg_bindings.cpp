// The panel's configuration file for the page: the two scans, under their
// own names for checks from outside as well, and the import in its two
// halves around the page's question.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/cfg_import.h"
#include "core/exchange/cfg_scan.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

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

// The file's new formulas, kept between the device half and the formula
// half of one import.
std::vector<std::string>& offeredFormulas() {
  static std::vector<std::string> kept;
  return kept;
}

// The device half: the outcome plus { question: text or null, done,
// doneWithFormulas }. `bytes` null: the file could not be read.
val importCfgJs(val bytes) {
  std::optional<FileBytes> file;
  if (!bytes.isNull() && !bytes.isUndefined()) file.emplace(bytes);
  CfgImport found = importCfg(liveState().lists(), file ? std::optional(file->view()) : std::nullopt);
  JsRecord out = commitRecord(std::move(found.edit));
  offeredFormulas() = std::move(found.formulas);
  if (found.question.empty())
    out.null("question");
  else
    out.text("question", found.question);
  return out.text("done", found.done).text("doneWithFormulas", found.doneWithFormulas).toJs();
}

// The formula half: the formulas the device half offered, once.
val addCfgFormulasJs() {
  std::vector<std::string> formulas = std::move(offeredFormulas());
  offeredFormulas().clear();
  return commit(addCfgFormulas(liveState().lists(), formulas));
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(cfg) {
  using namespace vostrel;
  expose("parseCfgDevices", &parseCfgDevicesJs);
  expose("parseCfgFormulas", &parseCfgFormulasJs);
  expose("importCfg", &importCfgJs);
  expose("addCfgFormulas", &addCfgFormulasJs);
}
