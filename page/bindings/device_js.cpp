#include "page/bindings/device_js.h"

#include <array>
#include <string_view>

#include <nlohmann/json.hpp>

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

std::string jsString(const val& v) { return val::global("String")(v).as<std::string>(); }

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

val deviceToJs(const Device& d) {
  val obj = val::object();
  for (const Device::Member& m : d.members()) obj.set(m.first, m.second);
  return obj;
}

val stringsToJs(const std::vector<std::string>& texts) {
  val arr = val::array();
  for (const std::string& t : texts) arr.call<void>("push", t);
  return arr;
}

std::vector<std::string> stringsFromJs(const val& list) {
  std::vector<std::string> texts;
  if (list.isNull() || list.isUndefined()) return texts;
  // The list crosses as one JSON text, read at once here, rather than
  // element by element.
  const val asTexts = val::global("Array").call<val>("from", list, val::global("String"));
  const std::string joined = val::global("JSON").call<std::string>("stringify", asTexts);
  const auto parsed = nlohmann::json::parse(joined, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_array()) {
    texts.reserve(parsed.size());
    for (const auto& t : parsed) texts.push_back(t.get<std::string>());
    return texts;
  }
  // A lone surrogate (which no formula or name the tool makes holds) is
  // escaped by JSON.stringify in a way the JSON library refuses: read such a
  // list one element at a time instead.
  const unsigned n = asTexts["length"].as<unsigned>();
  texts.reserve(n);
  for (unsigned i = 0; i < n; ++i) texts.push_back(asTexts[i].as<std::string>());
  return texts;
}

}  // namespace vostrel
