// A control of ControlConfig's database is one panel (or, where its loops
// carry devices of several, those panels): the formulas written into it, or
// compared with it, are those whose terms name its panels.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// The panel numbers of a control's devices, from their DeviceUC texts as
// the database holds them (read as ucToDevice reads them).
std::set<std::string> panelsOfDevices(const std::vector<std::string>& deviceCodes);

// How a formula's terms stand to a control's panels `own`.
enum class PanelFit {
  own,     // every term names one of them (or `own` is empty: a control
           // without devices takes every formula)
  shared,  // some terms name one of them, others another panel
  other,   // no term names one of them
};
// `others` receives the panels the terms name that are not in `own`. A
// term whose panel is no number (a wildcard) names every panel; a formula
// with no term at all counts as the control's.
PanelFit panelFit(std::string_view formula, const std::set<std::string>& own, std::set<std::string>* others = nullptr);

}  // namespace vostrel
