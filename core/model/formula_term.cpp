/*
 * Builds the fixed-width pieces of a formula term and reads the delay back out of a suffix. Both
 * `hex2` forms meet in the numeric one, which does the clamping.
 */
#include "core/model/formula_term.h"

#include "core/model/pad.h"
#include "core/model/leading_integer.h"

namespace vostrel {
namespace {

constexpr std::int64_t kMaxDelay = 255;

}  // namespace

std::string hex2(std::string_view textForm) {
  // Any limit past 255 tells the clamped values apart.
  return hex2(leadingInteger(textForm, kMaxDelay + 1).value_or(0));
}

// Clamping first keeps both digit indices within 0..15: 30 is 1 and 14, giving "1E"; 300 becomes
// 255, "FF"; -5 becomes "00".
std::string hex2(std::int64_t seconds) {
  const std::int64_t n = seconds < 0 ? 0 : seconds > kMaxDelay ? kMaxDelay : seconds;
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[n / 16], kHex[n % 16]};
}

// The wildcard skips `pad`, which would turn "*" into "0*".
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
  // Not padded or checked: the term has 14 characters only if `sfx` brings four.
  term += sfx;
  return term;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// "011E" keeps "1E", so 1 * 16 + 14 = 30. A suffix under two characters is read whole, and an
// empty one gives 0.
int delaySeconds(std::string_view sfx) {
  const std::string_view byte = sfx.size() >= 2 ? sfx.substr(sfx.size() - 2) : sfx;
  int n = 0;
  for (char c : byte) {
    const int d = hexDigit(c);
    if (d < 0) break;
    n = n * 16 + d;
  }
  return n;
}

}  // namespace vostrel
