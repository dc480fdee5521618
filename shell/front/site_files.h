// The site files the shell reads and writes for the page. Writing goes
// through a temporary file in the same folder, flushed to the disk and then
// renamed over the old file, so a failure at any point leaves the old file
// whole (and no half-written one under its name).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/front/paths.h"

namespace vostrel {

// The largest site file the shell reads: far beyond a real site (2,000
// devices and 5,000 formulas are well under a megabyte).
inline constexpr std::uintmax_t kSiteFileLimit = 64u << 20;

// Whether the page may have the shell write or read `path` as a site file:
// a local absolute path (paths.h) of a file named "….vostrel" or "….json"
// (the kinds the open dialog offers). Anything else the page names is
// refused, so that the page cannot have the shell write any other file.
bool isSitePath(std::string_view path, PathStyle style = kHostPathStyle);

// "….vostrel" added to a name the user typed without it.
std::string withSiteExtension(std::string path);

// Empty when written, else why not (the system's words).
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

struct FileRead {
  std::optional<std::string> bytes;
  std::string error;  // when not read
};
FileRead readWholeFile(const std::filesystem::path& path, std::uintmax_t limit = kSiteFileLimit);

// A path as the front's functions take it, from UTF-8 text.
std::filesystem::path pathFromUtf8(std::string_view text);
std::string pathToUtf8(const std::filesystem::path& path);

}  // namespace vostrel
