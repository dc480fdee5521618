#include "core/state/prefs.h"

#include <algorithm>
#include <optional>

namespace vostrel {
namespace {

constexpr long long kDefaultFontPx = 15;
constexpr long long kMinFontPx = 13;
constexpr long long kMaxFontPx = 22;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The whole number at the start of the text, read the way the page's own
// integer parsing reads "16px" or " 16.5px". Its size saturates far beyond
// the clamp range, so a stored value of any length cannot overflow.
std::optional<long long> leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digitsFrom = i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), 1'000'000'000LL);
  if (i == digitsFrom) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::string nextTheme(std::string_view currentAttr) { return currentAttr == "dark" ? "light" : "dark"; }

std::string themeButtonText(std::string_view theme) { return theme == "dark" ? "☀" : "🌙"; }

std::string fontSizeAfterBump(std::string_view currentFs, int step) {
  const long long base = leadingInteger(currentFs).value_or(kDefaultFontPx);
  const long long px = std::clamp(base + step, kMinFontPx, kMaxFontPx);
  return std::to_string(px) + "px";
}

}  // namespace vostrel
