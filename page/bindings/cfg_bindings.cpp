// The panel's configuration file for the page: the two scans, under their
// own names for checks from outside as well, and the import in its two
// halves around the page's question.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/exchange/cfg_import.h"
#include "core/exchange/cfg_scan.h"
#include "core/state/json_text.h"
#include "page/bindings/expose.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// The file's bytes from a Uint8Array (or an ArrayBuffer) in one copy into
// WebAssembly memory. Embind's own conversion to std::string copies byte by
// byte in JavaScript, which for a file of megabytes costs more than the
// scan. Anything else goes through embind's conversion (a text, or its
// refusal).
std::string bytesFromJs(const val& v) {
  const val u8 = val::global("Uint8Array");
  const val view = v.instanceof(val::global("ArrayBuffer")) ? u8.new_(v) : v;
  if (!view.instanceof(u8)) return v.as<std::string>();
  const std::size_t n = view["length"].as<std::size_t>();
  std::string bytes(n, '\0');
  val(emscripten::typed_memory_view(n, reinterpret_cast<unsigned char*>(bytes.data()))).call<void>("set", view);
  return bytes;
}

std::string textsJson(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    appendJsonString(out, texts[i]);
  }
  out += ']';
  return out;
}

// [{ uc, cc }, …] in the order of first occurrence.
val parseCfgDevicesJs(val bytes) {
  const std::vector<CfgRecord> records = parseCfgDevices(bytesFromJs(bytes));
  std::string out = "[";
  out.reserve(records.size() * 40);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += ',';
    appendTextObject(out, {{"uc", records[i].uc}, {"cc", records[i].cc}});
  }
  out += ']';
  return jsonTextToJs(out);
}

// [formula, …], distinct, in the order of first occurrence.
val parseCfgFormulasJs(val bytes) { return jsonTextToJs(textsJson(parseCfgFormulas(bytesFromJs(bytes)))); }

// The device half: the outcome plus { formulas: [new texts], question: text
// or null, done, doneWithFormulas }. `bytes` null: the file could not be read.
val importCfgJs(val bytes) {
  std::optional<std::string> content;
  if (!bytes.isNull() && !bytes.isUndefined()) content = bytesFromJs(bytes);
  CfgImport found = importCfg(liveState().lists(), content);
  val out = commit(std::move(found.edit));
  out.set("formulas", jsonTextToJs(textsJson(found.formulas)));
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
