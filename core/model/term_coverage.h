// Which library devices a formula term stands for, and how a term that
// stands for a group of them is named: a wildcard term covers every device
// of its panel, loop and type in its zone (or in every zone), so its name
// says which panel and loop, and how many devices of the library that is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vostrel {

// Whether a formula term's code covers a device's code: the same code; or
// the same panel, loop and type, with the term's zone the device's or "**"
// and its address the device's or "***".
bool termCovers(std::string_view term, std::string_view device);

// Whether a code stands for all addresses of a zone (or of every zone).
bool isGroupCode(std::string_view code);

// The devices each term code covers, by their place among `codes` (the
// library's device codes, in library order), found once per distinct term
// among the devices of its panel, loop and type. Holds a reference to
// `codes`.
class TermCoverage {
 public:
  explicit TermCoverage(const std::vector<std::string>& codes);
  const std::vector<std::size_t>& of(const std::string& term);

 private:
  const std::vector<std::string>& codes_;
  std::unordered_map<std::string, std::vector<std::size_t>> groups_;
  std::unordered_map<std::string, std::vector<std::size_t>> covered_;
};

// A group code named with its panel, loop and the number of library devices
// it covers: "ППКП 01 ШС 2 зона 07, все адреса, дымовой (12 устр.)", or
// "ППКП 01 ШС 2 все зоны, все адреса, дымовой (40 устр.)" for the zone
// wildcard; the label is the type's or "тип {type}".
std::string groupName(std::string_view code, std::size_t covered);

}  // namespace vostrel
