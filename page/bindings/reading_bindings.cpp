// Formulas and codes told in words, and devices made for codes, against the
// live device library.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "core/model/describe_formula.h"
#include "core/model/ensure_device.h"
#include "page/bindings/device_js.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

std::string describeCodeJs(val code) { return describeCode(jsString(code), liveState().devices()); }

std::string describeFormulaJs(val f) { return describeFormula(jsString(f), liveState().devices()); }

// Appends to the library when the code is new; the caller snapshots before
// and stores after, as with every change.
val ensureDeviceForCodeJs(val code) {
  WorkingState& state = liveState();
  return deviceToJs(ensureDeviceForCode(jsString(code), state.devices(), state.seq()));
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(reading) {
  using namespace vostrel;
  emscripten::function("describeCode", &describeCodeJs);
  emscripten::function("describeFormula", &describeFormulaJs);
  emscripten::function("ensureDeviceForCode", &ensureDeviceForCodeJs);
}
