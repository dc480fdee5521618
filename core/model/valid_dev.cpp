/*
 * Tests the members one after another without stopping at the first problem, so one call reports
 * all of them; the digit rules share one helper that takes a length range.
 */
#include "core/model/valid_dev.h"

#include <string_view>

namespace vostrel {
namespace {

// Between `min` and `max` characters, each of them 0-9 (no other digits).
bool digits(std::string_view s, std::size_t min, std::size_t max) {
  // Lengths are in bytes, which is exact for accepted texts, as the loop below refuses every byte
  // outside 0-9.
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string> validDev(const Device& d) {
  std::vector<std::string> problems;
  if (d.get("name").empty()) problems.emplace_back("имя");
  if (!digits(d.get("ppkp"), 1, 2)) problems.emplace_back("ППКП 1\u20132 цифры");
  if (!digits(d.get("shs"), 1, 1)) problems.emplace_back("ШС 1 цифра");
  if (!digits(d.get("zone"), 1, 2)) problems.emplace_back("зона 1\u20132 цифры");
  const std::string& addr = d.get("addr");
  // Only a lone "*" passes in place of digits; "1*" is reported.
  if (addr != "*" && !digits(addr, 1, 3)) problems.emplace_back("адрес 1\u20133 цифры или *");
  if (!digits(d.get("type"), 2, 2)) problems.emplace_back("тип");
  return problems;
}

}  // namespace vostrel
