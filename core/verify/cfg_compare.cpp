#include "core/verify/cfg_compare.h"

#include <set>
#include <unordered_set>

#include "core/exchange/cfg_scan.h"
#include "core/exchange/db_panels.h"
#include "core/model/well_formed.h"

namespace vostrel {

namespace {

// How the other side is named in the counts and the button.
struct Other {
  const char* onlyTheirs;
  const char* oursHead;
  const char* importFrom;
};
constexpr Other PANEL{"только в панели", "Только у нас (нет в панели):", "Добавить недостающие из панели ("};
constexpr Other DATABASE{"только в базе", "Только у нас (нет в базе):", "Добавить недостающие из базы ("};

// `panel`: distinct texts, in their own order; `panels`: the other side's
// panels, whose formulas alone count as only ours (none: every formula).
CfgComparison compareWith(const std::vector<std::string>& formulas, const std::vector<std::string_view>& panel,
                          const Other& other, const std::set<std::string>& panels = {}) {
  CfgComparison out;
  out.onlyTheirsLabel = other.onlyTheirs;
  out.oursHead = other.oursHead;
  const std::unordered_set<std::string_view> inPanel(panel.begin(), panel.end());
  for (const std::string& f : formulas) {
    if (inPanel.count(f)) {
      ++out.matching;
    } else if (panelFit(f, panels) == PanelFit::other) {
      continue;
    } else {
      ++out.onlyOurs;
      if (out.oursShown.size() < ONLY_OURS_SHOWN) out.oursShown.push_back({f, !isWellFormed(f)});
    }
  }
  const std::unordered_set<std::string_view> ours(formulas.begin(), formulas.end());
  for (std::string_view f : panel)
    if (!ours.count(f)) out.onlyPanel.emplace_back(f);
  if (!out.onlyPanel.empty())
    out.importLabel = other.importFrom + std::to_string(out.onlyPanel.size()) + ")";
  return out;
}

}  // namespace

CfgComparison compareCfg(const std::vector<std::string>& formulas, std::string_view bytes) {
  const std::vector<std::string_view> panel = parseCfgFormulas(bytes);
  if (panel.empty() && !hasCfgDevice(bytes)) {
    CfgComparison out;
    out.refusal = CFG_NOTHING_FOUND;
    return out;
  }
  return compareWith(formulas, panel, PANEL);
}

CfgComparison compareFormulas(const std::vector<std::string>& formulas, const std::vector<std::string>& theirs,
                              const std::vector<std::string>& deviceCodes) {
  std::vector<std::string_view> distinct;
  std::unordered_set<std::string_view> seen;
  for (const std::string& f : theirs)
    if (seen.insert(f).second) distinct.push_back(f);
  return compareWith(formulas, distinct, DATABASE, panelsOfDevices(deviceCodes));
}

}  // namespace vostrel
