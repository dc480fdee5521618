#include "core/state/prefs.h"

#include <algorithm>

#include "core/model/leading_integer.h"

namespace vostrel {
namespace {

constexpr long long kDefaultFontPx = 15;
constexpr long long kMinFontPx = 13;
constexpr long long kMaxFontPx = 22;

}  // namespace

std::string nextTheme(std::string_view currentAttr) { return currentAttr == "dark" ? "light" : "dark"; }

std::string themeButtonText(std::string_view theme) { return theme == "dark" ? "☀" : "🌙"; }

std::string fontSizeAfterBump(std::string_view currentFs, int step) {
  // Any limit far past the clamp range tells the clamped values apart.
  const long long base = leadingInteger(currentFs, 1'000'000'000).value_or(kDefaultFontPx);
  const long long px = std::clamp(base + step, kMinFontPx, kMaxFontPx);
  return std::to_string(px) + "px";
}

std::string prefNotSavedMessage(std::string_view error) {
  return "Не удалось сохранить настройку: " + std::string(error);
}

}  // namespace vostrel
