#include "core/exchange/cfg_import.h"

#include <unordered_set>

#include "core/exchange/cfg_scan.h"
#include "core/model/device_code.h"
#include "core/model/uc_to_device.h"

namespace vostrel {

CfgImport importCfg(const Lists& now, std::optional<std::string_view> bytes) {
  CfgImport out;
  if (!bytes) {
    out.edit = refuse("Не удалось прочитать файл");
    return out;
  }
  const std::vector<CfgRecord> records = parseCfgDevices(*bytes);
  if (records.empty()) {
    out.edit = refuse("В файле не найдено устройств. Это точно FLASH.cfg с панели?");
    return out;
  }

  Lists next = now;
  std::unordered_set<std::string> codes;
  for (const Device& d : now.devices) codes.insert(devCode(d));
  std::size_t added = 0;
  std::size_t skipped = 0;
  for (const CfgRecord& r : records) {
    Device d = ucToDevice(r.code, r.name);
    if (!codes.insert(devCode(d)).second) {
      ++skipped;
      continue;
    }
    d.set("id", next.newId());
    next.devices.push_back(std::move(d));
    ++added;
  }
  out.edit.next = std::move(next);

  // The file's formulas are read in place: a text is copied only when it is
  // one to offer, not for each formula that the list already holds.
  const std::unordered_set<std::string_view> listed(now.formulas.begin(), now.formulas.end());
  for (const std::string_view f : parseCfgFormulas(*bytes))
    if (!listed.contains(f)) out.formulas.emplace_back(f);

  out.done = "Импортировано устройств: " + std::to_string(added);
  if (skipped) out.done += " · пропущено дублей: " + std::to_string(skipped);
  if (!out.formulas.empty()) {
    const std::string n = std::to_string(out.formulas.size());
    out.question = "В файле найдено формул связей: " + n + ".\nДобавить их в «Список формул»?";
    out.doneWithFormulas = out.done + " · формул: " + n;
  } else {
    out.doneWithFormulas = out.done;
  }
  return out;
}

Edit addCfgFormulas(const Lists& now, const std::vector<std::string>& formulas) {
  Edit e;
  if (formulas.empty()) return e;
  Lists next = now;
  next.formulas.insert(next.formulas.end(), formulas.begin(), formulas.end());
  e.next = std::move(next);
  e.sameStep = true;
  return e;
}

}  // namespace vostrel
