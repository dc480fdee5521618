// The site files the page may have the shell read, write or look for: only
// those the user named to the program (chose in its dialogs, gave on its
// command line or to a second start, dropped on its window). The page's
// recent list lives in the page's own store, which a script of the page
// could fill with any path, so the shell keeps its own list of what it was
// given, in a small file in the per-user data folder, and the recent list's
// entries are reached through it from one run to the next.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// Name of the file, inside the application's data folder, that keeps them.
inline constexpr std::string_view kGrantedFileName = "granted-files.json";

// Far more than the recent list holds, so that files dropped or given in
// between (device lists among them) do not push a recent site out.
inline constexpr std::size_t kGrantedLimit = 200;

class GrantedPaths {
 public:
  // Kept in memory only (tests, a back end without a data folder).
  GrantedPaths() = default;
  // Read from `file` (a missing or unreadable one is an empty list) and
  // written back there whenever the list changes.
  explicit GrantedPaths(std::filesystem::path file);

  // The user named `path`: put in front, once; the oldest beyond the limit
  // are let go. Paths that are no site file's (site_files.h) are not kept,
  // as no command could use them.
  void grant(const std::string& path);
  // `path` was used again (read or written): kept in front, as the recent
  // list keeps it. Nothing for a path not granted.
  void used(const std::string& path);
  bool granted(std::string_view path) const;
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  void putInFront(const std::string& path);
  std::filesystem::path file_;
  std::vector<std::string> paths_;  // newest first
};

}  // namespace vostrel
