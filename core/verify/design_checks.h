// Checks of the site's design as the formula list and the library stand:
// zones whose detectors switch on nothing, outputs nothing switches on,
// detectors that start no formula, devices one formula switches on and
// another off, manual call points that act late, terms naming no device of the library,
// malformed formulas. Reads the list and the library, changes nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"
#include "core/model/term_coverage.h"

namespace vostrel {

// One finding: its style class ("uncovered", "idle", "silent", "onoff",
// "mcp-delay", "unknown", "bad"), its text, and what it is about: a formula (its place
// in the list, from 0) or a device (its place in the library, from 0).
struct DesignFinding {
  std::string kind;
  std::string text;
  std::optional<std::size_t> formula;
  std::optional<std::size_t> device;
};

// `heading`: "Замечаний: {n}", or "✔ Замечаний нет" with `clean` set.
// Findings in this order: zones (sorted as text) whose sensor devices no
// formula with an "01" action covers on its trigger side; output devices, in
// library order, that no "01" action term covers; sensor devices, in
// library order, that no formula's trigger side covers; devices, in library
// order, that one formula switches on ("01") and another off ("00"), with
// the first such pair of formulas (one formula doing both is the list's
// conflict, not told here); formulas with a manual call point (type "03")
// trigger and an action delayed (the longest delay of its switching on, and
// of its switching off, each told); terms covering no library device (each
// code once per formula, a group code by its groupName); malformed formulas. The formula findings in list order, each kind in turn.
struct DesignReport {
  std::string heading;
  bool clean = false;
  std::vector<DesignFinding> findings;
};
DesignReport designChecks(const std::vector<std::string>& formulas, const std::vector<Device>& devices);

}  // namespace vostrel
