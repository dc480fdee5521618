// The panel's configuration file for the page: the two scans, under their
// own names for checks from outside as well, and the import in its two
// halves around the page's question.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/cfg_import.h"
#include "core/exchange/cfg_scan.h"
#include "page/bindings/expose.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// The file's bytes from a Uint8Array (or an ArrayBuffer) in one copy into
// WebAssembly memory, into a buffer not cleared first. Embind's own
// conversion to std::string copies byte by byte in JavaScript, which for a
// file of megabytes costs more than the scan. Anything else goes through
// embind's conversion (a text, or its refusal).
class FileBytes {
 public:
  explicit FileBytes(const val& v) {
    const val u8 = val::global("Uint8Array");
    const val view = v.instanceof(val::global("ArrayBuffer")) ? u8.new_(v) : v;
    if (!view.instanceof(u8)) {
      const std::string text = v.as<std::string>();
      copy_.assign(text.begin(), text.end());
      bytes_ = copy_;
      return;
    }
    const std::size_t n = view["length"].as<std::size_t>();
    data_.reset(new unsigned char[n]);
    val(emscripten::typed_memory_view(n, data_.get())).call<void>("set", view);
    bytes_ = {reinterpret_cast<const char*>(data_.get()), n};
  }
  FileBytes(const FileBytes&) = delete;  // the view may point into the object
  FileBytes& operator=(const FileBytes&) = delete;
  std::string_view view() const { return bytes_; }

 private:
  std::unique_ptr<unsigned char[]> data_;
  std::string copy_;
  std::string_view bytes_;
};

// JSON text as a plain value. The text goes to JavaScript as a view of
// WebAssembly memory decoded at once by the web view's TextDecoder: handing
// over a std::string would have embind walk it byte by byte in JavaScript,
// twice, which for the list of a large file costs more than the scan.
val jsonToJsValue(const std::string& json) {
  static const val decoder = val::global("TextDecoder").new_();
  const val view(emscripten::typed_memory_view(json.size(), reinterpret_cast<const unsigned char*>(json.data())));
  return val::global("JSON").call<val>("parse", decoder.call<val>("decode", view));
}

// Formula texts as a JSON array. They hold only code characters, operators
// and "=", so they need no escapes.
template <class Texts>
std::string formulasJson(const Texts& texts) {
  std::size_t size = 2;
  for (const auto& t : texts) size += t.size() + 3;
  std::string out;
  out.reserve(size);
  out += '[';
  for (const auto& t : texts) {
    if (out.size() > 1) out += ',';
    out += '"';
    out.append(t.data(), t.size());
    out += '"';
  }
  out += ']';
  return out;
}

// [{ uc, cc }, …] in the order of first occurrence.
val parseCfgDevicesJs(val bytes) {
  const std::vector<CfgRecord> records = parseCfgDevices(FileBytes(bytes).view());
  std::string out = "[";
  out.reserve(records.size() * 40);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += ',';
    appendTextObject(out, {{"uc", records[i].uc}, {"cc", records[i].cc}});
  }
  out += ']';
  return jsonToJsValue(out);
}

// [formula, …], distinct, in the order of first occurrence; written out
// from views into the bytes, with no copy of each.
val parseCfgFormulasJs(val bytes) {
  const FileBytes file(bytes);
  return jsonToJsValue(formulasJson(cfgFormulaTexts(file.view())));
}

// The device half: the outcome plus { formulas: [new texts], question: text
// or null, done, doneWithFormulas }. `bytes` null: the file could not be read.
val importCfgJs(val bytes) {
  std::optional<FileBytes> file;
  if (!bytes.isNull() && !bytes.isUndefined()) file.emplace(bytes);
  CfgImport found = importCfg(liveState().lists(), file ? std::optional(file->view()) : std::nullopt);
  val out = commit(std::move(found.edit));
  out.set("formulas", jsonToJsValue(formulasJson(found.formulas)));
  out.set("question", found.question.empty() ? val::null() : val(found.question));
  out.set("done", found.done);
  out.set("doneWithFormulas", found.doneWithFormulas);
  return out;
}

// The formula half, with the texts the device half gave: read in one
// crossing (their JSON text), whatever their number.
val addCfgFormulasJs(val texts) {
  using Json = nlohmann::json;
  const std::string text = val::global("JSON").call<std::string>("stringify", texts);
  const Json list = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  std::vector<std::string> formulas;
  if (list.is_array())
    for (const Json& f : list)
      if (f.is_string()) formulas.push_back(f.get<std::string>());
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
