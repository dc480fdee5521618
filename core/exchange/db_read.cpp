#include "core/exchange/db_read.h"

#include <unordered_set>

#include "core/model/device_code.h"
#include "core/model/uc_to_device.h"

namespace vostrel {

DbMerge mergeDbRead(const Lists& now, std::string_view controlName, const std::vector<std::string>& formulas,
                    const std::vector<std::string>& devices) {
  Lists next = now;
  std::unordered_set<std::string> codes;
  for (const Device& d : now.devices) codes.insert(devCode(d));
  std::size_t newDevices = 0;
  for (std::size_t i = 0; i < devices.size(); i += 2) {
    Device d = ucToDevice(devices[i], i + 1 < devices.size() ? devices[i + 1] : std::string());
    if (!codes.insert(devCode(d)).second) continue;
    d.set("id", next.newId());
    next.devices.push_back(std::move(d));
    ++newDevices;
  }

  std::unordered_set<std::string> listed(now.formulas.begin(), now.formulas.end());
  std::size_t newFormulas = 0;
  for (const std::string& f : formulas) {
    if (!listed.insert(f).second) continue;
    next.formulas.push_back(f);
    ++newFormulas;
  }

  DbMerge out;
  const std::string counts = "устройств +" + std::to_string(newDevices) + ", формул +" + std::to_string(newFormulas);
  out.resultLine = "✔ Из прибора «" + std::string(controlName) + "»: " + counts;
  out.edit.next = std::move(next);
  out.edit.toast = "Из базы: " + counts;
  return out;
}

}  // namespace vostrel
