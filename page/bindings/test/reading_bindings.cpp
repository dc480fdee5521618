// Formulas told in words, against the live device library, for the tests.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "core/model/describe_formula.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

std::string describeFormulaJs(val f) { return describeFormula(jsString(f), liveState().devices()); }

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(reading) {
  using namespace vostrel;
  expose("describeFormula", &describeFormulaJs);
}
