#include "core/verify/report_summary.h"

#include <map>
#include <set>
#include <utility>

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

SummaryTable devicesByLoop(const std::vector<Device>& devices) {
  std::map<std::pair<std::string, std::string>, std::size_t> counted;
  for (const Device& d : devices) {
    const std::string code = devCode(d);
    ++counted[{panelOf(code), loopOf(code)}];
  }
  SummaryTable out{"Устройства по панелям и шлейфам", {"Панель", "Шлейф", "Устройств"}, {}};
  for (const auto& [at, n] : counted) out.rows.push_back({at.first, at.second, std::to_string(n)});
  return out;
}

SummaryTable formulasByPanel(const std::vector<std::string>& formulas, std::size_t& malformed) {
  std::map<std::string, std::size_t> counted;
  for (const std::string& f : formulas) {
    const auto parsed = isWellFormed(f) ? parseFormula(f) : std::nullopt;
    if (!parsed) {
      ++malformed;
      continue;
    }
    std::set<std::string> panels;
    for (const auto* side : {&parsed->L, &parsed->R})
      for (const Term& t : *side) panels.insert(panelOf(t.code));
    for (const std::string& p : panels) ++counted[p];
  }
  SummaryTable out{"Формулы по панелям", {"Панель", "Формул"}, {}};
  for (const auto& [panel, n] : counted) out.rows.push_back({panel, std::to_string(n)});
  return out;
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
