#include "core/verify/report_summary.h"

#include <algorithm>

#include "core/model/device_code.h"
#include "core/model/parse_formula.h"
#include "core/model/well_formed.h"
#include "core/verify/design_checks.h"

namespace vostrel {
namespace {

// The panel and the loop of a ten-character code (its first two characters
// and its third).
std::string panelOf(const std::string& code) { return code.substr(0, 2); }
std::string loopOf(const std::string& code) { return code.size() > 2 ? code.substr(2, 1) : std::string(); }

// Counts of equal keys, in key order: each run of a sorted list one row.
template <class Row>
std::vector<std::vector<std::string>> counted(std::vector<std::string> keys, Row row) {
  std::sort(keys.begin(), keys.end());
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < keys.size();) {
    std::size_t j = i;
    while (j < keys.size() && keys[j] == keys[i]) ++j;
    rows.push_back(row(keys[i], std::to_string(j - i)));
    i = j;
  }
  return rows;
}

// Keyed by the code's panel and loop, its first three characters.
SummaryTable devicesByLoop(const std::vector<Device>& devices) {
  std::vector<std::string> keys;
  keys.reserve(devices.size());
  for (const Device& d : devices) keys.push_back(devCode(d).substr(0, 3));
  auto rows = counted(std::move(keys), [](const std::string& key, std::string n) {
    return std::vector<std::string>{panelOf(key), loopOf(key), std::move(n)};
  });
  return {"Устройства по панелям и шлейфам", {"Панель", "Шлейф", "Устройств"}, std::move(rows)};
}

SummaryTable formulasByPanel(const std::vector<std::string>& formulas, std::size_t& malformed) {
  std::vector<std::string> keys;
  for (const std::string& f : formulas) {
    const auto parsed = isWellFormed(f) ? parseFormula(f) : std::nullopt;
    if (!parsed) {
      ++malformed;
      continue;
    }
    const std::size_t from = keys.size();
    for (const auto* side : {&parsed->L, &parsed->R})
      for (const Term& t : *side) keys.push_back(panelOf(t.code));
    // Each panel once for this formula.
    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end());
    keys.erase(std::unique(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end()), keys.end());
  }
  auto rows = counted(std::move(keys), [](const std::string& panel, std::string n) {
    return std::vector<std::string>{panel, std::move(n)};
  });
  return {"Формулы по панелям", {"Панель", "Формул"}, std::move(rows)};
}

}  // namespace

ReportSummary reportSummary(const std::vector<Device>& devices, const std::vector<std::string>& formulas) {
  ReportSummary out;
  out.heading = "Сводка";
  out.devices = devicesByLoop(devices);
  std::size_t malformed = 0;
  out.formulas = formulasByPanel(formulas, malformed);
  out.malformed = "Неверных формул: " + std::to_string(malformed);
  const DesignReport design = designChecks(formulas, devices);
  out.design = "Проверка проекта: " + design.heading;
  out.findings.reserve(design.findings.size());
  for (const DesignFinding& f : design.findings) out.findings.push_back(f.text);
  return out;
}

}  // namespace vostrel
