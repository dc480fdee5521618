#include "core/exchange/db_panels.h"

#include "core/model/parse_formula.h"
#include "core/model/uc_to_device.h"

namespace vostrel {
namespace {

bool isNumber(std::string_view panel) {
  if (panel.size() != 2) return false;
  for (char c : panel)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::set<std::string> panelsOfDevices(const std::vector<std::string>& deviceCodes) {
  std::set<std::string> panels;
  for (const std::string& uc : deviceCodes) panels.insert(ucToDevice(uc, std::nullopt).get("ppkp"));
  return panels;
}

PanelFit panelFit(std::string_view formula, const std::set<std::string>& own, std::set<std::string>* others) {
  if (own.empty()) return PanelFit::own;
  const std::optional<ParsedFormula> parsed = parseFormula(formula);
  if (!parsed) return PanelFit::own;
  bool ours = false, foreign = false;
  for (const auto* side : {&parsed->L, &parsed->R})
    for (const Term& t : *side) {
      const std::string panel = t.code.substr(0, 2);
      if (!isNumber(panel) || own.contains(panel)) {
        ours = true;
      } else {
        foreign = true;
        if (others) others->insert(panel);
      }
    }
  if (!foreign) return PanelFit::own;
  return ours ? PanelFit::shared : PanelFit::other;
}

}  // namespace vostrel
