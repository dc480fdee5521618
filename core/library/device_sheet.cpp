#include "core/library/device_sheet.h"

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/verify/workbook_texts.h"

namespace vostrel {

std::optional<std::vector<std::vector<std::string>>> deviceSheetRows(const std::vector<Device>& devices) {
  if (devices.empty()) return std::nullopt;
  // The record's members in the heading's order; the type's name and the
  // code follow them.
  constexpr std::string_view MEMBERS[] = {"name", "ppkp", "shs", "zone", "addr", "type"};
  std::vector<std::vector<std::string>> rows(devices.size() + 1);
  rows[0].assign(std::begin(DEVICE_SHEET_HEADS), std::end(DEVICE_SHEET_HEADS));
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    std::vector<std::string>& row = rows[i + 1];
    row.reserve(std::size(DEVICE_SHEET_HEADS));
    // What a workbook cannot hold in a cell is left out of it.
    for (const std::string_view key : MEMBERS) row.push_back(workbookCell(d.get(key)));
    row.emplace_back(typeLabel(d.get("type")).value_or(""));
    row.push_back(workbookCell(devCode(d)));
  }
  return rows;
}

std::string deviceSheetFileName(std::string_view siteFileBase) {
  return std::string(siteFileBase) + " — устройства.xlsx";
}

std::string deviceSheetNotice(std::string_view kind, std::string_view detail) {
  const std::string d(detail);
  if (kind == "failed") return workbookNotice("failed", detail);
  if (kind == "saved") return "✔ Список устройств сохранён: " + d;
  if (kind == "refused") return "Список устройств не сохранён: " + d;
  if (kind == "offered") return "Список устройств выгружен: " + d;
  return {};
}

}  // namespace vostrel
