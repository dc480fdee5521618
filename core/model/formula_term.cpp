#include "core/model/formula_term.h"

#include "core/model/pad.h"
#include "core/model/trim.h"

namespace vostrel {
namespace {

constexpr std::int64_t kMaxDelay = 255;

}  // namespace

std::string hex2(std::string_view textForm) {
  // Trimming both ends does what skipping the leading white space does: the
  // digits are read from the front and whatever follows them is ignored.
  std::string_view t = trim(textForm);
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // Saturate while reading: once past 255 further digits change nothing, so
  // a long run of digits cannot overflow.
  std::int64_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > kMaxDelay) n = kMaxDelay + 1;
  }
  return hex2(negative ? -n : n);
}

std::string hex2(std::int64_t seconds) {
  const std::int64_t n = seconds < 0 ? 0 : seconds > kMaxDelay ? kMaxDelay : seconds;
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[n / 16], kHex[n % 16]};
}

std::string zPart(std::string_view zone) { return zone == "*" ? "**" : pad(zone, 2); }

std::string aPart(std::string_view addr) { return addr == "*" ? "***" : pad(addr, 3); }

std::string mkTerm(std::string_view ppkp, std::string_view shs, std::string_view zone,
                   std::string_view addr, std::string_view type, std::string_view sfx) {
  std::string term;
  term.reserve(14);
  term += pad(ppkp, 2);
  term += pad(shs, 1);
  term += zPart(zone);
  term += aPart(addr);
  term += pad(type, 2);
  term += sfx;
  return term;
}

}  // namespace vostrel
