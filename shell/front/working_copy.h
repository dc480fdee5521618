// The working copy the page keeps in the program: one file in the per-user
// data folder, beside the web view's own data, where no store quota applies
// and a failed write is seen. It is written whole through a temporary file
// in the same folder, flushed to the disk and renamed over the old one, so
// the folder always holds the last whole copy or the one before it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vostrel {

inline constexpr std::string_view kWorkingCopyFileName = "working_copy.json";

// Far beyond a real site (a site of 50,000 devices and 100,000 formulas is
// some 15 MB as a working copy).
inline constexpr std::uintmax_t kWorkingCopyLimit = 512u << 20;

struct WorkingCopyRead {
  std::optional<std::string> text;  // nothing when there is no file (or it could not be read)
  std::string error;                // the system's words when a file is there but could not be read
  std::string keptAs;               // the name the unreadable file was moved to, if it could be
};
// A file that is there but cannot be read is moved aside first, to
// "working_copy.unreadable.json" (or "….unreadable-2.json", … when that
// name is taken), so that the next write cannot replace it.
WorkingCopyRead readWorkingCopy(const std::filesystem::path& folder);

// Creates the folder when needed. Empty when the file is on the disk, else
// the system's words.
std::string writeWorkingCopy(const std::filesystem::path& folder, std::string_view text);

}  // namespace vostrel
