// The device type tables for the page, as plain JavaScript values.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string_view>

#include "core/model/device_types.h"
#include "page/bindings/js_values.h"

namespace vostrel {
namespace {

using emscripten::val;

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
  // TYPE_LABEL, TYPE_COLOR: plain objects { "01": ..., ... } in table order.
  emscripten::function("typeLabelTable", +[] { return tableObject(TYPE_LABEL); });
  emscripten::function("typeColorTable", +[] { return tableObject(TYPE_COLOR); });
  // SENSOR_SET, SOUNDER_SET: JavaScript Sets of type texts.
  emscripten::function("sensorSetTable", +[] { return typeSet(SENSOR_SET); });
  emscripten::function("sounderSetTable", +[] { return typeSet(SOUNDER_SET); });
}
