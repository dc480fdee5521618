#include "core/state/stored_form.h"

#include <nlohmann/json.hpp>

#include "core/state/json_text.h"

namespace vostrel {

namespace {

using Json = nlohmann::ordered_json;

// Text that did not come as valid UTF-8 is written with replacement
// characters rather than refused: a stored list is never lost to one bad name.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string memberText(const Json& v) { return v.is_string() ? v.get<std::string>() : dump(v); }

std::vector<Device> devicesFrom(const Json& list) {
  std::vector<Device> out;
  if (!list.is_array()) return out;
  for (const Json& rec : list) {
    if (!rec.is_object()) continue;
    Device d;
    for (const auto& [key, value] : rec.items()) d.set(key, memberText(value));
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<std::string> formulasFrom(const Json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const Json& f : list)
    if (f.is_string()) out.push_back(f.get<std::string>());
  return out;
}

Json parse(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  return Json::parse(*text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace

// Written by hand rather than through a JSON tree: the same text, made at
// every change of a list of thousands.
std::string devicesToStored(const std::vector<Device>& devices) {
  std::string out = "[";
  out.reserve(devices.size() * 128);
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (i) out += ',';
    appendJsonObject(out, devices[i].members());
  }
  out += ']';
  return out;
}

std::string formulasToStored(const std::vector<std::string>& formulas) {
  std::string out = "[";
  out.reserve(formulas.size() * 48);
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (i) out += ',';
    appendJsonString(out, formulas[i]);
  }
  out += ']';
  return out;
}

std::vector<Device> devicesFromStored(const std::optional<std::string>& text) { return devicesFrom(parse(text)); }

std::vector<std::string> formulasFromStored(const std::optional<std::string>& text) {
  return formulasFrom(parse(text));
}

}  // namespace vostrel
