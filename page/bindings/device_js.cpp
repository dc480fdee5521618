#include "page/bindings/device_js.h"

#include <array>
#include <string>
#include <string_view>

namespace vostrel {
namespace {

using emscripten::val;

constexpr std::array<std::string_view, 7> kDeviceMembers{
    "id", "name", "ppkp", "shs", "zone", "addr", "type"};

bool isDeviceMember(std::string_view key) {
  for (std::string_view m : kDeviceMembers)
    if (m == key) return true;
  return false;
}

}  // namespace

Device deviceFromJs(const val& obj) {
  if (obj.isNull() || obj.isUndefined())
    val::global("TypeError")
        .new_(val("device record expected, got " + jsString(obj)))
        .throw_();
  Device d;
  // getOwnPropertyNames lists exactly the keys for which hasOwnProperty is
  // true (strings; symbols are no members), in the object's own order.
  const val keys = val::global("Object").call<val>("getOwnPropertyNames", obj);
  const unsigned count = keys["length"].as<unsigned>();
  for (unsigned i = 0; i < count; ++i) {
    const std::string key = keys[i].as<std::string>();
    if (isDeviceMember(key)) d.set(key, jsString(obj[key]));
  }
  return d;
}

JsRecord deviceRecord(const Device& d) {
  JsRecord r;
  for (const Device::Member& m : d.members()) r.text(m.first, m.second);
  return r;
}

}  // namespace vostrel
