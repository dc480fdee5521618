#include "core/library/device_form.h"

#include <algorithm>
#include <utility>

#include "core/model/device_code.h"
#include "core/model/join.h"
#include "core/model/leading_integer.h"
#include "core/model/pad.h"
#include "core/model/trim.h"
#include "core/model/valid_dev.h"
#include "core/state/library_index.h"

namespace vostrel {
namespace {

// Past every address the range or the address field can tell apart.
constexpr std::int64_t kNumberLimit = 1'000'000'000;
constexpr std::int64_t kMaxRangeSpan = 253;  // 254 addresses at most

std::string orZero(const std::string& s) { return s.empty() ? "0" : s; }

}  // namespace

Device readForm(const FormFields& f) {
  return Device{{"name", std::string(trim(f.name))},
                {"ppkp", std::string(trim(f.ppkp))},
                {"shs", std::string(trim(f.shs))},
                {"zone", std::string(trim(f.zone))},
                {"addr", f.any ? std::string("*") : std::string(trim(f.addr))},
                {"type", f.type}};
}

// The "0" stands in only for fields empty after trimming; the type passes through as it is, so an
// unfinished form still gets a preview.
std::string codePreview(const FormFields& f) {
  const Device d = readForm(f);
  return devCode(Device{{"ppkp", orZero(d.get("ppkp"))},
                        {"shs", orZero(d.get("shs"))},
                        {"zone", orZero(d.get("zone"))},
                        {"addr", orZero(d.get("addr"))},
                        {"type", d.get("type")}});
}

DeviceSaved addOrUpdateDevice(const Lists& now, const FormFields& f, const std::optional<std::string>& editId,
                              const std::vector<std::string>* codes) {
  DeviceSaved out;
  Device d = readForm(f);
  if (const auto problems = validDev(d); !problems.empty()) {
    out.edit = refuse("Проверьте: " + join(problems, ", "));
    return out;
  }
  d.set("ppkp", pad(d.get("ppkp"), 2));
  d.set("shs", pad(d.get("shs"), 1));
  d.set("zone", pad(d.get("zone"), 2));
  if (d.get("addr") != "*") d.set("addr", pad(d.get("addr"), 3));

  // A code the library has already (another device than the one edited)
  // is told, and the device saved all the same: two records may share a
  // code, as a panel's own file may hold them.
  const std::string code = devCode(d);
  const std::vector<Device>& library = now.devices;
  for (std::size_t i = 0; i < library.size(); ++i) {
    const Device& x = library[i];
    if ((codes ? (*codes)[i] : devCode(x)) != code || (editId && x.get("id") == *editId)) continue;
    out.edit.toast = "Такой код уже есть: «" + x.get("name") + "»";
    break;
  }

  Lists next = now;
  if (editId) {
    auto it = std::find_if(next.devices.begin(), next.devices.end(),
                           [&](const Device& x) { return x.get("id") == *editId; });
    if (it != next.devices.end()) {
      d.set("id", *editId);
      *it = std::move(d);
    }
    out.endEdit = true;
  } else {
    d.set("id", next.newId());
    next.devices.push_back(std::move(d));
  }
  out.edit.next = std::move(next);
  out.saved = true;
  if (!f.any) {
    // The check above let through 1 to 3 digits, so there is a number.
    const std::int64_t n = leadingInteger(f.addr, kNumberLimit).value_or(0);
    out.nextAddr = pad(std::to_string(n + 1), 3);
  }
  return out;
}

Edit makeRange(const Lists& now, const FormFields& f, const std::string& prefix, const std::string& from,
               const std::string& to) {
  Device probe = readForm(f);
  probe.set("name", "x");
  probe.set("addr", "001");
  if (const auto problems = validDev(probe); !problems.empty())
    return refuse("Проверьте ППКП/ШС/зону/тип: " + join(problems, ", "));
  std::string namePrefix(trim(prefix));
  if (namePrefix.empty()) namePrefix = "Устр.";
  auto start = leadingInteger(from, kNumberLimit);
  auto end = leadingInteger(to, kNumberLimit);
  if (!start || !end) return refuse("Укажите диапазон адресов");
  if (*end < *start) std::swap(start, end);
  if (*end - *start > kMaxRangeSpan) return refuse("Слишком большой диапазон (макс 254)");

  Edit e;
  Lists next = now;
  int count = 0;
  for (std::int64_t a = *start; a <= *end; ++a, ++count) {
    const std::string addr = pad(std::to_string(a), 3);
    Device d;
    d.set("id", next.newId());
    d.set("name", namePrefix + " " + addr);
    d.set("ppkp", pad(probe.get("ppkp"), 2));
    d.set("shs", pad(probe.get("shs"), 1));
    d.set("zone", pad(probe.get("zone"), 2));
    d.set("addr", addr);
    d.set("type", probe.get("type"));
    next.devices.push_back(std::move(d));
  }
  e.next = std::move(next);
  e.toast = "Добавлено устройств: " + std::to_string(count);
  return e;
}

Edit delDevice(const Lists& now, const std::string& id, const std::vector<std::string>* ids) {
  Edit e;
  Lists next = now;
  // Identifiers are unique in what the tool makes; a library read from
  // elsewhere may repeat one, and then every record under it goes.
  if (ids) {
    const std::vector<std::size_t> at = positionsOf(*ids, {id});
    for (auto i = at.rbegin(); i != at.rend(); ++i) next.devices.erase(next.devices.begin() + static_cast<std::ptrdiff_t>(*i));
  } else {
    std::erase_if(next.devices.edit(), [&](const Device& d) { return d.get("id") == id; });
  }
  e.next = std::move(next);
  return e;
}

Edit clearDevices(const Lists& now) {
  Edit e;
  Lists next = now;
  next.devices.clear();
  e.next = std::move(next);
  return e;
}

// Returns a copy of the first match, the same record addOrUpdateDevice would replace when an
// identifier is repeated.
std::optional<Device> deviceById(const Lists& now, const std::string& id) {
  for (const Device& d : now.devices)
    if (d.get("id") == id) return d;
  return std::nullopt;
}

}  // namespace vostrel
