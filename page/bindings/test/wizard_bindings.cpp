// The zone matrix's formulas alone, not merged into the list, for the tests.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <vector>

#include "core/compose/wizard.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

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

EMSCRIPTEN_BINDINGS(wizard_for_tests) {
  using namespace vostrel;
  expose("matrixFormulas", &matrixFormulasJs);
}
