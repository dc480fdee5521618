#include "core/compose/group_order.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace vostrel {
namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "0" or a run of ASCII digits that does not start with "0". Signs, blanks,
// exponents and other scripts' digits make a key a plain text.
bool isPlainNumber(std::string_view key) {
  if (key.empty() || (key.size() > 1 && key.front() == '0')) return false;
  return std::all_of(key.begin(), key.end(), isAsciiDigit);
}

// Without leading zeros the shorter number is the smaller one, and numbers of
// equal length compare as their digits do.
bool numericLess(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

}  // namespace

std::vector<std::string> groupKeyOrder(const std::vector<std::string>& keys) {
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> numbers;
  std::vector<std::string> others;
  for (const std::string& key : keys) {
    if (!seen.insert(key).second) continue;
    (isPlainNumber(key) ? numbers : others).push_back(key);
  }
  std::sort(numbers.begin(), numbers.end(), numericLess);
  numbers.insert(numbers.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
  return numbers;
}

}  // namespace vostrel
