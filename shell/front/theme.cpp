/*
 * Converts a theme to its word and colour, and keeps the word as one line of a small file between
 * runs.
 */
#include "shell/front/theme.h"

#include <fstream>
#include <string>
#include <system_error>

namespace vostrel {

Theme themeFromText(std::string_view text) { return text == "dark" ? Theme::Dark : Theme::Light; }

std::string_view themeText(Theme theme) { return theme == Theme::Dark ? "dark" : "light"; }

Rgb pageBackground(Theme theme) { return theme == Theme::Dark ? Rgb{0x15, 0x17, 0x1c} : Rgb{0xf4, 0xf5, 0xf7}; }

std::optional<Theme> readRememberedTheme(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text;
  // An empty file fails getline too; an unknown word gives nothing, where themeFromText would give
  // Light.
  if (!in || !std::getline(in, text)) return std::nullopt;
  if (text == themeText(Theme::Dark)) return Theme::Dark;
  if (text == themeText(Theme::Light)) return Theme::Light;
  return std::nullopt;
}

bool rememberTheme(const std::filesystem::path& file, Theme theme) {
  std::error_code error;
  // The error is not tested: without the folder the open below fails, and the flush check then
  // returns false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  // Written beside and renamed over, so that a crash never leaves half a word.
  std::filesystem::path partial = file;
  partial += ".new";
  {
    // The block closes the stream before the rename, which Windows may refuse for an open file.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << themeText(theme) << '\n';
    if (!out.flush()) return false;
  }
  std::filesystem::rename(partial, file, error);
  if (!error) return true;
  std::filesystem::remove(partial, error);
  return false;
}

}  // namespace vostrel
