// The panel's configuration file for the page: the two scans, under their
// own names for checks from outside as well, and the import in its two
// halves around the page's question.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "core/exchange/cfg_import.h"
#include "core/exchange/cfg_scan.h"
#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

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
  return jsonTextToJs(out);
}

// [formula, …], distinct, in the order of first occurrence; written out
// from views into the bytes, with no copy of each.
val parseCfgFormulasJs(val bytes) {
  const FileBytes file(bytes);
  return jsonTextToJs(formulasJson(cfgFormulaTexts(file.view())));
}

// The device half: the outcome plus { formulas: [new texts], question: text
// or null, done, doneWithFormulas }. `bytes` null: the file could not be read.
val importCfgJs(val bytes) {
  std::optional<FileBytes> file;
  if (!bytes.isNull() && !bytes.isUndefined()) file.emplace(bytes);
  CfgImport found = importCfg(liveState().lists(), file ? std::optional(file->view()) : std::nullopt);
  val out = commit(std::move(found.edit));
  out.set("formulas", jsonTextToJs(formulasJson(found.formulas)));
  out.set("question", found.question.empty() ? val::null() : val(found.question));
  out.set("done", found.done);
  out.set("doneWithFormulas", found.doneWithFormulas);
  return out;
}

// The formula half, with the texts the device half gave.
val addCfgFormulasJs(val texts) { return commit(addCfgFormulas(liveState().lists(), stringsFromJs(texts))); }

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(cfg) {
  using namespace vostrel;
  expose("parseCfgDevices", &parseCfgDevicesJs);
  expose("parseCfgFormulas", &parseCfgFormulasJs);
  expose("importCfg", &importCfgJs);
  expose("addCfgFormulas", &addCfgFormulasJs);
}
