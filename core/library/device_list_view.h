// What the device list shows: one row per record, and how the rows that
// match the search are laid out (grouped by zone or not).
#pragma once

#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// One record as the list shows it, and the texts the search looks in.
struct DeviceRow {
  std::string id;
  std::string name;
  std::string code;      // devCode
  std::string zone;      // the stored zone text
  std::string color;     // the type's dot colour, "#999" for a type without one
  std::string typeText;  // label or "тип {t}", then " · вся зона" for the wildcard
  // The search's haystack besides the name and the code: "зона {zone}" and
  // the type's label (empty for a type without one).
  std::string zoneText;
  std::string label;
};

DeviceRow deviceRow(const Device& d);
std::vector<DeviceRow> deviceRows(const std::vector<Device>& devices);

// One line of the list: a zone header, a device (by its index in the
// library) or an empty placeholder.
struct ListLine {
  enum Kind { header, device, empty } kind = device;
  std::string text;    // header and placeholder
  std::size_t row = 0;  // device
};

// The list for the devices that matched the search (indices ascending, in
// library order). It reads no more of a device than its zone, so the rows
// themselves are made only for the lines shown. An empty library shows "Пока пусто — импортируйте .cfg или
// добавьте вручную ниже."; no match shows "Ничего не найдено."; grouped, the
// zones come in the order of their character codes, each under
// "Зона {z} · {n}".
std::vector<ListLine> deviceListLines(const std::vector<Device>& devices, const std::vector<std::size_t>& matched,
                                      bool groupByZone);

// The question before the whole library is cleared.
std::string clearDevicesQuestion();

}  // namespace vostrel
