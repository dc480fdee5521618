/*
 * Compares two formula lists as exact texts, using hash sets of views so that neither list is
 * scanned for each lookup. Both entry points pass the other side to one helper, which counts
 * matches and collects the differences in list order.
 */
#include "core/verify/cfg_compare.h"

#include <unordered_set>

#include "core/exchange/cfg_scan.h"
#include "core/model/well_formed.h"

namespace vostrel {

namespace {

// `panel`: distinct texts, in their own order.
CfgComparison compareWith(const std::vector<std::string>& formulas, const std::vector<std::string_view>& panel) {
  CfgComparison out;
  const std::unordered_set<std::string_view> inPanel(panel.begin(), panel.end());
  for (const std::string& f : formulas) {
    if (inPanel.count(f)) {
      ++out.matching;
    } else {
      ++out.onlyOurs;
      // The count above goes on past the limit: with 100 unmatched entries, `onlyOurs` is 100 and
      // 80 are shown.
      if (out.oursShown.size() < ONLY_OURS_SHOWN) out.oursShown.push_back({f, !isWellFormed(f)});
    }
  }
  const std::unordered_set<std::string_view> ours(formulas.begin(), formulas.end());
  for (std::string_view f : panel)
    if (!ours.count(f)) out.onlyPanel.emplace_back(f);
  if (!out.onlyPanel.empty())
    out.importLabel = "Добавить недостающие из панели (" + std::to_string(out.onlyPanel.size()) + ")";
  return out;
}

}  // namespace

CfgComparison compareCfg(const std::vector<std::string>& formulas, std::string_view bytes) {
  const std::vector<std::string_view> panel = cfgFormulaTexts(bytes);
  // Devices are looked for only when no formula was found, as either one is enough to accept the
  // file.
  if (panel.empty() && !hasCfgDevice(bytes)) {
    CfgComparison out;
    out.refusal = CFG_NOTHING_FOUND;
    return out;
  }
  return compareWith(formulas, panel);
}

CfgComparison compareFormulas(const std::vector<std::string>& formulas, const std::vector<std::string>& theirs) {
  std::vector<std::string_view> distinct;
  std::unordered_set<std::string_view> seen;
  for (const std::string& f : theirs)
    if (seen.insert(f).second) distinct.push_back(f);
  return compareWith(formulas, distinct);
}

}  // namespace vostrel
