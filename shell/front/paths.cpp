#include "shell/front/paths.h"

#include <algorithm>

namespace vostrel {

namespace {

bool hasControl(std::string_view path) {
  return std::any_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool isSeparator(char c, PathStyle style) { return c == '/' || (style == PathStyle::Windows && c == '\\'); }

bool isPosixLocal(std::string_view path) { return path.size() >= 1 && path[0] == '/' && !path.starts_with("//"); }

bool isWindowsLocal(std::string_view path) {
  const auto letter = static_cast<unsigned char>(path.size() >= 3 ? path[0] : '\0');
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
  if (path[1] != ':' || !isSeparator(path[2], PathStyle::Windows)) return false;
  // Beyond the drive, a colon would name a stream and the rest are not
  // allowed in names at all.
  return path.substr(2).find_first_of(":*?\"<>|") == std::string_view::npos;
}

}  // namespace

bool isLocalAbsolutePath(std::string_view path, PathStyle style) {
  if (path.empty() || hasControl(path)) return false;
  return style == PathStyle::Windows ? isWindowsLocal(path) : isPosixLocal(path);
}

}  // namespace vostrel
