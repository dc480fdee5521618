#include "core/library/device_json.h"

#include <new>

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/library/device_file_text.h"
#include "core/library/js_text_form.h"
#include "core/model/pad.h"
#include "core/state/json_text.h"

namespace vostrel {
namespace {

using Json = nlohmann::ordered_json;

// A member's value, or nothing when the element lacks it.
const Json* member(const Json& obj, const char* key) {
  const auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

bool usable(const Json& e) {
  if (!e.is_object()) return false;
  const Json* name = member(e, "name");
  const Json* type = member(e, "type");
  const Json* ppkp = member(e, "ppkp");
  return name && jsTruthy(*name) && type && jsTruthy(*type) && ppkp && !ppkp->is_null();
}

// A missing member pads to zeros, as JavaScript's String(undefined) does.
std::string padded(const Json& e, const char* key, std::size_t n) {
  const Json* v = member(e, key);
  return pad(v ? jsTextForm(*v) : std::string(), n);
}

}  // namespace

std::optional<std::string> exportDevices(const std::vector<Device>& devices) {
  if (devices.empty()) return std::nullopt;
  Json list = Json::array();
  for (const Device& d : devices) {
    Json rec = Json::object();
    for (const auto& [key, value] : d.members()) rec[key] = value;
    list.push_back(std::move(rec));
  }
  return list.dump(2, ' ', false, Json::error_handler_t::replace);
}

namespace {

constexpr const char* NOT_READ = "Не удалось прочитать файл";

}  // namespace

std::string importToast(std::size_t taken, std::size_t passed, bool utf8) {
  std::string toast(NOTHING_IMPORTED);
  if (taken > 0) {
    toast = "Импортировано: " + std::to_string(taken);
    if (passed > 0) toast += " · пропущено записей: " + std::to_string(passed) + " (нужны name, ppkp и type)";
  }
  if (!utf8) toast += " · файл не в кодировке UTF-8: буквы, записанные иначе, показаны знаком «\uFFFD»";
  return toast;
}

namespace {

Edit appendRecords(const Lists& now, std::string_view bytes) {
  const std::optional<std::string> text = deviceFileText(bytes);
  if (!text) return refuse(NOT_READ);
  // The reader keeps its own stack, so deep nesting cannot overflow it.
  const Json file = Json::parse(std::string_view(*text), nullptr, /*allow_exceptions=*/false);
  if (!file.is_array()) return refuse(NOT_READ);

  Edit e;
  Lists next = now;
  std::size_t taken = 0, passed = 0;
  for (const Json& el : file) {
    if (!usable(el)) {
      ++passed;
      continue;
    }
    Device d;
    d.set("id", next.newId());
    d.set("name", jsTextForm(*member(el, "name")));
    d.set("ppkp", padded(el, "ppkp", 2));
    d.set("shs", padded(el, "shs", 1));
    d.set("zone", padded(el, "zone", 2));
    const Json* addr = member(el, "addr");
    const bool every = addr && addr->is_string() && addr->get_ref<const std::string&>() == "*";
    d.set("addr", every ? std::string("*") : padded(el, "addr", 3));
    d.set("type", padded(el, "type", 2));
    next.devices.push_back(std::move(d));
    ++taken;
  }
  e.next = std::move(next);
  e.toast = importToast(taken, passed, isValidUtf8(bytes));
  return e;
}

}  // namespace

Edit importDevices(const Lists& now, std::string_view bytes) {
  // Reading takes several times the file's size (each byte that is not
  // UTF-8 grows to three as it is decoded, and the parsed tree is larger
  // still), so a file of a few hundred megabytes can exhaust the memory the
  // page's module may have. Nothing is changed before the end, so such a
  // file is refused as any other that cannot be read.
  try {
    return appendRecords(now, bytes);
  } catch (const std::bad_alloc&) {
    return refuse(NOT_READ);
  }
}

}  // namespace vostrel
