// Device records and codes for the page, under the page's names, taking and
// returning plain JavaScript values.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <optional>
#include <string>

#include "core/model/device_code.h"
#include "core/model/device_types.h"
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

// The four tables are functions, not embind constants: a constant's value is
// made while the bindings register, in a static constructor that with
// Emscripten 3.1.6 runs before embind has registered std::string (its own
// constructor comes later in link order), so no text can be made then
// (BindingError "_emval_take_value has unknown type std::string"), and
// val(const char*) reads Latin-1, which would garble the Cyrillic labels.
// Each call returns a new object; the page takes each table once at start.
template <std::size_t N>
val tableObject(const std::array<TypeEntry, N>& table) {
  JsRecord obj;
  for (const TypeEntry& e : table) obj.text(e.first, e.second);
  return obj.toJs();
}

template <std::size_t N>
val typeSet(const std::array<std::string_view, N>& types) {
  return val::global("Set").new_(textsToJs(types));
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(model) {
  using namespace vostrel;
  expose("pad", &padJs);
  expose("devCode", &devCodeJs);
  expose("ucToDevice", &ucToDeviceJs);
  expose("ucToDevice", &ucToDeviceNoNameJs);
  // TYPE_LABEL, TYPE_COLOR: plain objects { "01": ..., ... } in table order.
  emscripten::function("typeLabelTable", +[] { return tableObject(TYPE_LABEL); });
  emscripten::function("typeColorTable", +[] { return tableObject(TYPE_COLOR); });
  // SENSOR_SET, SOUNDER_SET: JavaScript Sets of type texts.
  emscripten::function("sensorSetTable", +[] { return typeSet(SENSOR_SET); });
  emscripten::function("sounderSetTable", +[] { return typeSet(SOUNDER_SET); });
}
