// The working state as it is now, for the tests and for checking by hand:
// the library as records, the next identifier's number and the steps undo
// can take.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

val devicesJs() {
  JsList list;
  for (const Device& d : liveState().devices()) list.record(deviceRecord(d));
  return list.toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(state_for_tests) {
  using namespace vostrel;
  expose("devices", &devicesJs);
  expose("seq", +[] { return static_cast<double>(liveState().seq()); });
  expose("historySize", +[] { return static_cast<double>(liveState().historySize()); });
}
