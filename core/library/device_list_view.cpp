#include "core/library/device_list_view.h"

#include <map>
#include <string_view>

#include "core/model/device_code.h"
#include "core/model/device_types.h"

namespace vostrel {

DeviceRow deviceRow(const Device& d) {
  const std::string& type = d.get("type");
  const auto label = typeLabel(type);
  DeviceRow r;
  r.id = d.get("id");
  r.name = d.get("name");
  r.code = devCode(d);
  r.zone = d.get("zone");
  r.color = std::string(typeColor(type).value_or("#999"));
  r.typeText = labelOrFallback(type);
  if (d.get("addr") == "*") r.typeText += " · вся зона";
  r.zoneText = "зона " + r.zone;
  // Type "08" leaves this empty, while `typeText` reads "тип 08".
  r.label = std::string(label.value_or(""));
  return r;
}

std::vector<DeviceRow> deviceRows(const std::vector<Device>& devices) {
  std::vector<DeviceRow> rows;
  rows.reserve(devices.size());
  for (const Device& d : devices) rows.push_back(deviceRow(d));
  return rows;
}

std::vector<ListLine> deviceListLines(const std::vector<Device>& devices, const std::vector<std::size_t>& matched,
                                      bool groupByZone) {
  std::vector<ListLine> lines;
  // Tested before `matched`, which is empty too for an empty library; otherwise the no-match text
  // would replace the import hint.
  if (devices.empty()) {
    lines.push_back({ListLine::empty, "Пока пусто — импортируйте .cfg или добавьте вручную ниже.", 0});
    return lines;
  }
  if (matched.empty()) {
    lines.push_back({ListLine::empty, "Ничего не найдено.", 0});
    return lines;
  }
  if (!groupByZone) {
    lines.reserve(matched.size());
    for (std::size_t i : matched) lines.push_back({ListLine::device, {}, i});
    return lines;
  }
  // Zones compare as text, byte by byte: for UTF-8 that is the order of the
  // characters' code points, and for two-digit zones their numeric order.
  std::map<std::string_view, std::vector<std::size_t>> zones;
  // The keys are views into `devices`, which must stay unchanged here; a missing zone groups under
  // the empty key. Zones 02, 01, 02 give 01 with index 1, then 02 with 0 and 2.
  for (std::size_t i : matched) zones[devices[i].get("zone")].push_back(i);
  for (const auto& [zone, members] : zones) {
    lines.push_back({ListLine::header, "Зона " + std::string(zone) + " · " + std::to_string(members.size()), 0});
    for (std::size_t i : members) lines.push_back({ListLine::device, {}, i});
  }
  return lines;
}

std::string clearDevicesQuestion() { return "Удалить ВСЕ устройства из библиотеки?"; }

}  // namespace vostrel
