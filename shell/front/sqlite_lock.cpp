#include "shell/front/sqlite_lock.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vostrel {

#ifdef _WIN32

LockTest sqliteLockHeld(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return {true, {}};
    return {false, std::system_category().message(static_cast<int>(error))};
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(SQLITE_PENDING_BYTE & 0xFFFFFFFFull);
  at.OffsetHigh = static_cast<DWORD>(SQLITE_PENDING_BYTE >> 32);
  LockTest test;
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                 static_cast<DWORD>(SQLITE_LOCK_BYTES), 0, &at)) {
    UnlockFileEx(file, 0, static_cast<DWORD>(SQLITE_LOCK_BYTES), 0, &at);
  } else {
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
      test.held = true;
    else
      test.error = std::system_category().message(static_cast<int>(error));
  }
  CloseHandle(file);
  return test;
}

#else

LockTest sqliteLockHeld(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {false, std::generic_category().message(errno)};
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(SQLITE_PENDING_BYTE);
  lock.l_len = static_cast<off_t>(SQLITE_LOCK_BYTES);
  LockTest test;
  if (::fcntl(fd, F_GETLK, &lock) != 0)
    test.error = std::generic_category().message(errno);
  else
    test.held = lock.l_type != F_UNLCK;
  ::close(fd);
  return test;
}

#endif

}  // namespace vostrel
