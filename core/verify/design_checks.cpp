#include "core/verify/design_checks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/formula_term.h"
#include "core/model/parse_formula.h"
#include "core/model/term_coverage.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

constexpr std::size_t CODE_LENGTH = 10;

bool switchesOn(const Term& t) { return t.sfx.compare(0, 2, "01") == 0; }
bool switchesOff(const Term& t) { return t.sfx.compare(0, 2, "00") == 0; }

// The first two formulas of one kind (on or off) that reach a device.
struct FirstTwo {
  std::size_t at[2] = {SIZE_MAX, SIZE_MAX};
  void add(std::size_t i) {
    if (at[0] == SIZE_MAX)
      at[0] = i;
    else if (at[0] != i && at[1] == SIZE_MAX)
      at[1] = i;
  }
};

// A formula that switches a device on and another that switches it off,
// the earliest such pair; one formula doing both is the list's conflict.
std::optional<std::pair<std::size_t, std::size_t>> onThenOff(const FirstTwo& on, const FirstTwo& off) {
  for (std::size_t a : on.at)
    for (std::size_t b : off.at)
      if (a != SIZE_MAX && b != SIZE_MAX && a != b) return std::pair{a, b};
  return std::nullopt;
}

std::string deviceText(const Device& d, const std::string& code) { return "«" + d.get("name") + "» (" + code + ")"; }

std::string formulaPrefix(std::size_t i) { return "Формула " + std::to_string(i + 1) + ": "; }

}  // namespace

DesignReport designChecks(const std::vector<std::string>& formulas, const std::vector<Device>& devices) {
  std::vector<std::string> codes;
  codes.reserve(devices.size());
  for (const Device& d : devices) codes.push_back(devCode(d));
  TermCoverage coverage(codes);

  std::vector<bool> triggered(devices.size()), starts(devices.size()), switched(devices.size());
  std::vector<FirstTwo> onBy(devices.size()), offBy(devices.size());
  std::vector<DesignFinding> late, unknown, bad;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (!isWellFormed(formulas[i])) {
      bad.push_back({"bad", formulaPrefix(i) + "неверная запись", i, std::nullopt});
      continue;
    }
    const ParsedFormula f = *parseFormula(formulas[i]);
    const bool turnsOn = std::any_of(f.R.begin(), f.R.end(), switchesOn);
    std::vector<std::string> seen;
    for (const auto* side : {&f.L, &f.R})
      for (const Term& t : *side) {
        const std::vector<std::size_t>& covered = coverage.of(t.code);
        if (side == &f.L)
          for (std::size_t d : covered) {
            starts[d] = true;
            triggered[d] = triggered[d] || turnsOn;
          }
        if (side == &f.R && switchesOn(t))
          for (std::size_t d : covered) {
            switched[d] = true;
            onBy[d].add(i);
          }
        if (side == &f.R && switchesOff(t))
          for (std::size_t d : covered) offBy[d].add(i);
        if (covered.empty() && std::find(seen.begin(), seen.end(), t.code) == seen.end()) {
          seen.push_back(t.code);
          unknown.push_back({"unknown",
                             formulaPrefix(i) + (isGroupCode(t.code) ? "нет в библиотеке устройств: " + groupName(t.code, 0)
                                                                     : "нет в библиотеке устройства " + t.code),
                             i, std::nullopt});
        }
      }
    // A manual call point's formula acting late, told for what it does: the
    // longest delay of its switching on, and of its switching off.
    const bool manualCall = std::any_of(f.L.begin(), f.L.end(), [](const Term& t) { return t.code.substr(8, 2) == "03"; });
    int onDelay = 0, offDelay = 0;
    for (const Term& t : f.R) {
      int& delay = switchesOff(t) ? offDelay : onDelay;
      delay = std::max(delay, delaySeconds(t.sfx));
    }
    if (manualCall && onDelay > 0)
      late.push_back({"mcp-delay", formulaPrefix(i) + "ИПР включает с задержкой " + std::to_string(onDelay) + " с", i,
                      std::nullopt});
    if (manualCall && offDelay > 0)
      late.push_back({"mcp-delay", formulaPrefix(i) + "ИПР выключает с задержкой " + std::to_string(offDelay) + " с", i,
                      std::nullopt});
  }

  DesignReport out;
  // Zones with sensors, each with its first sensor (what a click shows),
  // and whether any of them is switched through.
  std::map<std::string, std::pair<std::size_t, bool>> zones;
  for (std::size_t d = 0; d < devices.size(); ++d) {
    if (codes[d].size() != CODE_LENGTH || !isSensor(codes[d].substr(8, 2))) continue;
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
  for (std::size_t d = 0; d < devices.size(); ++d)
    if (codes[d].size() == CODE_LENGTH && isSensor(codes[d].substr(8, 2)) && !starts[d])
      out.findings.push_back(
          {"silent", "Датчик " + deviceText(devices[d], codes[d]) + " не запускает ни одной формулы", std::nullopt, d});
  for (std::size_t d = 0; d < devices.size(); ++d)
    if (const auto pair = onThenOff(onBy[d], offBy[d]))
      out.findings.push_back({"onoff",
                              deviceText(devices[d], codes[d]) + " включается формулой " + std::to_string(pair->first + 1) +
                                  " и выключается формулой " + std::to_string(pair->second + 1),
                              std::nullopt, d});
  for (auto* group : {&late, &unknown, &bad})
    for (DesignFinding& f : *group) out.findings.push_back(std::move(f));
  out.clean = out.findings.empty();
  out.heading = out.clean ? "✔ Замечаний нет" : "Замечаний: " + std::to_string(out.findings.size());
  return out;
}

}  // namespace vostrel
