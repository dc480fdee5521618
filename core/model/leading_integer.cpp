#include "core/model/leading_integer.h"

#include "core/model/trim.h"

namespace vostrel {

std::optional<std::int64_t> leadingInteger(std::string_view text, std::int64_t limit) {
  // Trimming both ends does what skipping the leading white space does: the
  // digits are read from the front and whatever follows them is ignored.
  std::string_view t = trim(text);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  std::size_t digits = 0;
  std::int64_t n = 0;
  for (; digits < t.size() && t[digits] >= '0' && t[digits] <= '9'; ++digits) {
    n = n * 10 + (t[digits] - '0');
    if (n > limit) n = limit;
  }
  if (digits == 0) return std::nullopt;
  return negative ? -n : n;
}

}  // namespace vostrel
