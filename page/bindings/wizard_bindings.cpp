// The formula wizard for the page: the zone line, the three generators, and
// the zone matrix's zones and formulas. The generators and the matrix's
// button merge what they make into the formula list and give the outcome.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/compose/formula_list.h"
#include "core/compose/wizard.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// `delay` is the delay field as the page reads it, in its text form.
// A delay above the limit is refused, never cut to it.
template <auto Gen>
val generated(bool wild, val delay) {
  const std::string text = jsString(delay);
  std::string refusal = wizardDelayRefusal(text);
  if (!refusal.empty()) return commit(refuse(std::move(refusal)));
  return commit(addFormulas(liveState().lists(), Gen(liveState().devices(), wild, text)));
}

// { zones: [zone…], caption: [piece…], corner, toast }.
val matrixSetupJs() {
  const MatrixSetup m = matrixSetup(liveState().devices());
  return JsRecord()
      .texts("zones", m.zones)
      .texts("caption", m.caption)
      .text("corner", m.corner)
      .text("toast", m.toast)
      .toJs();
}

// The matrix's button: its formulas merged into the list; the outcome.
val addMatrixFormulasJs(val pairs, bool wild, val delay) {
  std::vector<ZonePair> list;
  if (!pairs.isNull() && !pairs.isUndefined()) {
    const unsigned n = pairs["length"].as<unsigned>();
    list.reserve(n);
    for (unsigned i = 0; i < n; ++i) list.push_back({jsString(pairs[i]["t"]), jsString(pairs[i]["a"])});
  }
  MatrixFormulas m = matrixFormulas(liveState().devices(), list, wild, jsString(delay));
  if (!m.toast.empty()) return commit(refuse(std::move(m.toast)));
  return commit(addFormulas(liveState().lists(), m.formulas));
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(wizard) {
  using namespace vostrel;
  expose(
      "zoneInfo", +[] { return zoneInfoTextOf(liveLibrary().zones()); });
  expose("genZoneFormulas", &generated<genZoneFormulas>);
  expose("genNeighbors", &generated<genNeighbors>);
  expose("genAll", &generated<genAll>);
  expose(
      "wizardDelayRefusal", +[](val delay) { return wizardDelayRefusal(jsString(delay)); });
  expose("matrixSetup", &matrixSetupJs);
  expose("matrixCellLabel", +[](val t, val a) { return matrixCellLabel(jsString(t), jsString(a)); });
  expose("addMatrixFormulas", &addMatrixFormulasJs);
}
