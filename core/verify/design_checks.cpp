/*
 * Cross-checks formulas against devices by expanding each term code into the library devices it
 * covers. One pass over the formulas marks devices that can trigger a switch-on or are themselves
 * switched on, and gathers the findings about single formulas. Only after that pass are the marks
 * complete, so the zone and output checks follow it. The report then joins the groups in a fixed
 * order, with the heading computed last from the total.
 */
#include "core/verify/design_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/formula_term.h"
#include "core/model/parse_formula.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

constexpr std::size_t CODE_LENGTH = 10;

// Panel and loop, then type: what a term and a device it covers share.
std::string groupKey(std::string_view code) {
  // "1010500703" gives "10103". The second substr throws on a code shorter than 8 characters, so
  // callers check the length first.
  return std::string(code.substr(0, 3)) + std::string(code.substr(8, 2));
}

// The devices each term code covers, found once per distinct code among
// the devices of its panel, loop and type.
class Coverage {
 public:
  // Keeps a reference to the codes and stores indexes into them, so the vector must outlive this
  // object and stay unchanged.
  explicit Coverage(const std::vector<std::string>& codes) : codes_(codes) {
    for (std::size_t i = 0; i < codes.size(); ++i)
      if (codes[i].size() == CODE_LENGTH) groups_[groupKey(codes[i])].push_back(i);
  }

  const std::vector<std::size_t>& of(const std::string& term) {
    // An entry is made even when nothing is covered, so a repeated unknown code is not searched
    // again. References to the lists stay valid as more codes are added, because unordered_map
    // does not move its elements.
    auto [it, fresh] = covered_.try_emplace(term);
    if (!fresh || term.size() != CODE_LENGTH) return it->second;
    const auto group = groups_.find(groupKey(term));
    if (group == groups_.end()) return it->second;
    for (std::size_t i : group->second)
      if (termCovers(term, codes_[i])) it->second.push_back(i);
    return it->second;
  }

 private:
  const std::vector<std::string>& codes_;
  std::unordered_map<std::string, std::vector<std::size_t>> groups_;
  std::unordered_map<std::string, std::vector<std::size_t>> covered_;
};

bool switchesOn(const Term& t) { return t.sfx.compare(0, 2, "01") == 0; }

std::string formulaPrefix(std::size_t i) { return "Формула " + std::to_string(i + 1) + ": "; }

}  // namespace

bool termCovers(std::string_view term, std::string_view device) {
  if (term == device) return true;
  if (term.size() != CODE_LENGTH || device.size() != CODE_LENGTH) return false;
  if (term.substr(0, 3) != device.substr(0, 3) || term.substr(8, 2) != device.substr(8, 2)) return false;
  const std::string_view zone = term.substr(3, 2), addr = term.substr(5, 3);
  // Zone and address are matched independently: "10105***03" covers "1010500703" but not
  // "1010600703", while "101*****03" covers both.
  return (zone == device.substr(3, 2) || zone == "**") && (addr == device.substr(5, 3) || addr == "***");
}

DesignReport designChecks(const std::vector<std::string>& formulas, const std::vector<Device>& devices) {
  std::vector<std::string> codes;
  codes.reserve(devices.size());
  for (const Device& d : devices) codes.push_back(devCode(d));
  Coverage coverage(codes);

  std::vector<bool> triggered(devices.size()), switched(devices.size());
  std::vector<DesignFinding> late, unknown, bad;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (!isWellFormed(formulas[i])) {
      bad.push_back({"bad", formulaPrefix(i) + "неверная запись", i, std::nullopt});
      continue;
    }
    const ParsedFormula f = *parseFormula(formulas[i]);
    // One "01" action anywhere on the action side is enough for all devices of the trigger side to
    // count as triggering something.
    const bool turnsOn = std::any_of(f.R.begin(), f.R.end(), switchesOn);
    std::vector<std::string> seen;
    for (const auto* side : {&f.L, &f.R})
      for (const Term& t : *side) {
        const std::vector<std::size_t>& covered = coverage.of(t.code);
        if (side == &f.L && turnsOn)
          for (std::size_t d : covered) triggered[d] = true;
        if (side == &f.R && switchesOn(t))
          for (std::size_t d : covered) switched[d] = true;
        // `seen` spans both sides of the formula, so a code standing on each is reported once, yet
        // again for the next formula that uses it.
        if (covered.empty() && std::find(seen.begin(), seen.end(), t.code) == seen.end()) {
          seen.push_back(t.code);
          unknown.push_back({"unknown", formulaPrefix(i) + "нет в библиотеке устройства " + t.code, i, std::nullopt});
        }
      }
    const bool manualCall = std::any_of(f.L.begin(), f.L.end(), [](const Term& t) { return t.code.substr(8, 2) == "03"; });
    int delay = 0;
    // With delays of 5 and 30 seconds the finding tells 30; with all at zero there is none.
    for (const Term& t : f.R) delay = std::max(delay, delaySeconds(t.sfx));
    if (manualCall && delay > 0)
      late.push_back({"mcp-delay", formulaPrefix(i) + "ИПР включает с задержкой " + std::to_string(delay) + " с", i,
                      std::nullopt});
  }

  DesignReport out;
  // Zones with sensors, each with its first sensor (what a click shows),
  // and whether any of them is switched through.
  std::map<std::string, std::pair<std::size_t, bool>> zones;
  for (std::size_t d = 0; d < devices.size(); ++d) {
    if (codes[d].size() != CODE_LENGTH || !isSensor(codes[d].substr(8, 2))) continue;
    // try_emplace keeps the first device of a zone and ignores later ones, while the flag gathers
    // over all of them: one triggering sensor clears the whole zone.
    auto [it, fresh] = zones.try_emplace(codes[d].substr(3, 2), d, false);
    it->second.second = it->second.second || triggered[d];
  }
  for (const auto& [zone, state] : zones)
    if (!state.second)
      out.findings.push_back({"uncovered", "Зона " + zone + ": датчики есть, но ни одна формула не включает выходы",
                              std::nullopt, state.first});
  for (std::size_t d = 0; d < devices.size(); ++d)
    if (codes[d].size() == CODE_LENGTH && isSounder(codes[d].substr(8, 2)) && !switched[d])
      out.findings.push_back({"idle",
                              "Выход «" + devices[d].get("name") + "» (" + codes[d] + ") не включается ни одной формулой",
                              std::nullopt, d});
  // Kept apart until now so that each kind stays together, in list order, after the device
  // findings.
  for (auto* group : {&late, &unknown, &bad})
    for (DesignFinding& f : *group) out.findings.push_back(std::move(f));
  out.clean = out.findings.empty();
  out.heading = out.clean ? "✔ Замечаний нет" : "Замечаний: " + std::to_string(out.findings.size());
  return out;
}

}  // namespace vostrel
