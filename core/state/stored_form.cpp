#include "core/state/stored_form.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/state/json_text.h"
#include "core/state/stored_scan.h"

namespace vostrel {

namespace {

using Json = nlohmann::ordered_json;

// Text that did not come as valid UTF-8 is written with replacement
// characters rather than refused: a stored list is never lost to one bad name.
std::string dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string memberText(const Json& v) { return v.is_string() ? v.get<std::string>() : dump(v); }

bool blank(const std::string& text) {
  return text.find_first_not_of(" \t\n\r") == std::string::npos;
}

// The values the page has always counted as empty: null, false, 0 and "".
bool emptyValue(const Json& j) {
  return j.is_null() || (j.is_boolean() && !j.get<bool>()) || (j.is_number() && j == 0) ||
         (j.is_string() && j.get_ref<const std::string&>().empty());
}

// Reads `text` as a list, taking each element `take` accepts; elements it
// refuses are counted and passed over.
template <class Item, class Take>
StoredList<Item> readList(const std::optional<std::string>& text, Take take) {
  StoredList<Item> out;
  if (!text || blank(*text)) return out;
  const Json j = Json::parse(std::string_view(*text), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    out.fault = StoredFault::notJson;
    return out;
  }
  if (emptyValue(j)) return out;
  if (!j.is_array()) {
    out.fault = StoredFault::notList;
    return out;
  }
  out.elements = j.size();
  out.items.reserve(j.size());
  for (const Json& element : j) {
    if (auto item = take(element))
      out.items.push_back(std::move(*item));
    else
      ++out.skipped;
  }
  if (out.skipped) out.fault = StoredFault::records;
  return out;
}

std::optional<Device> takeDevice(const Json& rec) {
  if (!rec.is_object()) return std::nullopt;
  Device d;
  for (const auto& [key, value] : rec.items()) d.set(key, memberText(value));
  return d;
}

std::optional<std::string> takeFormula(const Json& f) {
  if (!f.is_string()) return std::nullopt;
  return f.get<std::string>();
}

// The program's own form by the quick reader; anything else by the general one.
template <class Item, class Scan, class General>
StoredList<Item> quickOrGeneral(const std::optional<std::string>& text, Scan scan, General general) {
  if (text) {
    if (auto items = scan(*text)) {
      StoredList<Item> out;
      out.elements = items->size();
      out.items = std::move(*items);
      return out;
    }
  }
  return general(text);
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

namespace {

template <class Text>
std::string formulasText(const std::vector<Text>& formulas) {
  std::string out = "[";
  out.reserve(formulas.size() * 48);
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (i) out += ',';
    appendJsonString(out, formulas[i]);
  }
  out += ']';
  return out;
}

}  // namespace

std::string formulasToStored(const std::vector<std::string>& formulas) { return formulasText(formulas); }
std::string formulasToStored(const std::vector<SharedText>& formulas) { return formulasText(formulas); }

StoredList<Device> readStoredDevicesGeneral(const std::optional<std::string>& text) {
  return readList<Device>(text, takeDevice);
}

StoredList<std::string> readStoredFormulasGeneral(const std::optional<std::string>& text) {
  return readList<std::string>(text, takeFormula);
}

StoredList<Device> readStoredDevices(const std::optional<std::string>& text) {
  return quickOrGeneral<Device>(text, scanStoredDevices, readStoredDevicesGeneral);
}

StoredList<std::string> readStoredFormulas(const std::optional<std::string>& text) {
  return quickOrGeneral<std::string>(text, scanStoredFormulas, readStoredFormulasGeneral);
}

}  // namespace vostrel
