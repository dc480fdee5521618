// The page's theme as the window around it needs to know it: the window and
// the web view paint the page's background colour from their very first
// frame, before the page has drawn anything, so that a dark page does not
// flash light at start-up. The page tells its theme through the bridge; the
// shell keeps the last one in a small file beside the web view's data and
// reads it at the next start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vostrel {

enum class Theme { Light, Dark };

// The page's rule: "dark" is the dark theme, any other value the light one.
Theme themeFromText(std::string_view text);
std::string_view themeText(Theme theme);

struct Rgb {
  std::uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

// The page background (`--bg`) of each theme.
Rgb pageBackground(Theme theme);

// Name of the file, inside the application's data folder, that keeps the
// last theme the page reported.
inline constexpr std::string_view kThemeFileName = "window-theme";

// Nothing when the file is missing or does not hold a theme's name.
std::optional<Theme> readRememberedTheme(const std::filesystem::path& file);
// Creates the folder when needed; false when the file could not be written.
bool rememberTheme(const std::filesystem::path& file, Theme theme);

}  // namespace vostrel
