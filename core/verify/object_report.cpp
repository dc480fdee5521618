#include "core/verify/object_report.h"

#include "core/model/describe_formula.h"
#include "core/model/device_code.h"
#include "core/model/device_types.h"

namespace vostrel {

ObjectReport objectReport(const std::vector<Device>& devices, const std::vector<std::string>& formulas) {
  ObjectReport out;
  out.title = "Отчёт по объекту — Dahua АПС";
  out.devicesHeading = "Устройства (" + std::to_string(devices.size()) + ")";
  // Same order as the fields of ReportDevice, which the rows below fill by position.
  out.columns = {"#", "Имя", "Код", "Зона", "Тип"};
  out.devices.reserve(devices.size());
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    const std::string& type = d.get("type");
    const auto label = typeLabel(type);
    out.devices.push_back(
        {std::to_string(i + 1), d.get("name"), devCode(d), d.get("zone"), label ? std::string(*label) : type});
  }
  out.formulasHeading = "Формулы связей (" + std::to_string(formulas.size()) + ")";
  // Built once before the loop, so every formula is read against the same names.
  const DeviceNames names(devices);
  out.formulas.reserve(formulas.size());
  // No isWellFormed check here, unlike linkSchema: a malformed formula also goes to
  // describeFormula.
  for (const std::string& f : formulas) out.formulas.push_back({f, describeFormula(f, names)});
  return out;
}

std::string reportSiteLine(std::string_view siteName, std::string_view date) {
  return "Объект: " + std::string(siteName) + " · напечатано " + std::string(date);
}

}  // namespace vostrel
