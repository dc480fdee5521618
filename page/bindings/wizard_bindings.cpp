// The formula wizard for the page: the zone line, the three generators, and
// the zone matrix's zones and formulas. The generators give formula lists,
// which the page hands to addFormulas.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/compose/wizard.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

// `delay` is the delay field as the page reads it, in its text form.
template <auto Gen>
val generated(bool wild, val delay) {
  return textsToJs(Gen(liveState().devices(), wild, jsString(delay)));
}

// { zones: [zone…], toast }.
val matrixSetupJs() {
  const MatrixSetup m = matrixSetup(liveState().devices());
  return JsRecord().texts("zones", m.zones).text("toast", m.toast).toJs();
}

// `pairs`: [{ t, a }, …] in reading order. { formulas: [...], toast }.
val matrixFormulasJs(val pairs, bool wild, val delay) {
  std::vector<ZonePair> list;
  if (!pairs.isNull() && !pairs.isUndefined()) {
    const unsigned n = pairs["length"].as<unsigned>();
    list.reserve(n);
    for (unsigned i = 0; i < n; ++i) list.push_back({jsString(pairs[i]["t"]), jsString(pairs[i]["a"])});
  }
  const MatrixFormulas m = matrixFormulas(liveState().devices(), list, wild, jsString(delay));
  return JsRecord().texts("formulas", m.formulas).text("toast", m.toast).toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(wizard) {
  using namespace vostrel;
  expose(
      "zoneInfo", +[] { return zoneInfoText(liveState().devices()); });
  expose("genZoneFormulas", &generated<genZoneFormulas>);
  expose("genNeighbors", &generated<genNeighbors>);
  expose("genAll", &generated<genAll>);
  expose(
      "wizardDelayRefusal", +[](val delay) { return wizardDelayRefusal(jsString(delay)); });
  expose("matrixSetup", &matrixSetupJs);
  expose("matrixFormulas", &matrixFormulasJs);
}
