// Device codes and records under the page's names, for the tests: pad,
// devCode and ucToDevice, taking and returning plain JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>

#include "core/model/device_code.h"
#include "core/model/pad.h"
#include "core/model/uc_to_device.h"
#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"

namespace vostrel {
namespace {

using emscripten::val;

// Any value, in the text form JavaScript gives it: pad(7.5, 2) is "75",
// pad(undefined, 3) is "000". A negative width is taken as 0 (the code
// widths are 1, 2, 3 and 10).
std::string padJs(val v, int n) {
  return pad(jsString(v), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string devCodeJs(val d) { return devCode(deviceFromJs(d)); }

// `cc` undefined or null is no name; any other value is taken in its text
// form.
val ucToDeviceJs(val uc, val cc) {
  std::optional<std::string> name;
  if (!cc.isUndefined() && !cc.isNull()) name = jsString(cc);
  return deviceRecord(ucToDevice(jsString(uc), name)).toJs();
}

// ucToDevice(uc) with the name left out: embind matches functions by their
// number of arguments, so the one-argument call needs its own overload.
val ucToDeviceNoNameJs(val uc) { return ucToDeviceJs(uc, val::undefined()); }

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(model_for_tests) {
  using namespace vostrel;
  expose("pad", &padJs);
  expose("devCode", &devCodeJs);
  expose("ucToDevice", &ucToDeviceJs);
  expose("ucToDevice", &ucToDeviceNoNameJs);
}
