#include "core/library/device_sheet.h"

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/verify/workbook_texts.h"

namespace vostrel {

std::optional<std::vector<std::vector<std::string>>> deviceSheetRows(const std::vector<Device>& devices) {
  if (devices.empty()) return std::nullopt;
  std::vector<std::vector<std::string>> rows;
  rows.reserve(devices.size() + 1);
  rows.emplace_back(std::begin(DEVICE_SHEET_HEADS), std::end(DEVICE_SHEET_HEADS));
  for (const Device& d : devices) {
    const std::string& type = d.get("type");
    // What a workbook cannot hold in a cell is left out of it.
    rows.push_back({workbookCell(d.get("name")), workbookCell(d.get("ppkp")), workbookCell(d.get("shs")),
                    workbookCell(d.get("zone")), workbookCell(d.get("addr")), workbookCell(type),
                    std::string(typeLabel(type).value_or("")), workbookCell(devCode(d))});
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
