// The panel's configuration file for the page: the import in its two halves
// around the page's question.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/cfg_import.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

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
  expose("importCfg", &importCfgJs);
  expose("addCfgFormulas", &addCfgFormulasJs);
}
