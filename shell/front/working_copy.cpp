#include "shell/front/working_copy.h"

#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include "shell/front/site_files.h"

namespace vostrel {

namespace {

// The rename itself reaches the disk only with the folder's own entry: on
// POSIX systems the folder is flushed too (Windows' rename has no such step).
void flushFolder(const std::filesystem::path& folder) {
#ifndef _WIN32
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  (void)folder;
#endif
}

}  // namespace

WorkingCopyRead readWorkingCopy(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kWorkingCopyFileName;
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  FileRead read = readWholeFile(file, kWorkingCopyLimit);
  if (read.bytes) return {std::move(read.bytes), {}, {}};
  WorkingCopyRead out{std::nullopt, read.error.empty() ? "read failed" : read.error, {}};
  for (int n = 1; n <= 100; ++n) {
    const std::string name =
        std::string("working_copy.unreadable") + (n > 1 ? "-" + std::to_string(n) : "") + ".json";
    const std::filesystem::path aside = folder / name;
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
    std::filesystem::rename(file, aside, ec);
    if (!ec) out.keptAs = name;
    break;
  }
  return out;
}

std::string writeWorkingCopy(const std::filesystem::path& folder, std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  const std::string error = writeFileAtomically(folder / kWorkingCopyFileName, text);
  if (error.empty()) flushFolder(folder);
  return error;
}

}  // namespace vostrel
