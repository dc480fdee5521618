// Whether another program has SQLite's locks on a database file. SQLite
// locks bytes past the first gigabyte of the file (the pending byte, the
// reserved byte and the shared range after them), whatever the file's
// size: a program with the database open in a transaction, or reading it,
// holds one of them. The test takes no lock that stays.
#pragma once

#include <filesystem>
#include <string>

namespace vostrel {

// SQLite's lock bytes: PENDING_BYTE, RESERVED_BYTE, then SHARED_SIZE bytes.
inline constexpr unsigned long long SQLITE_PENDING_BYTE = 0x40000000ull;
inline constexpr unsigned long long SQLITE_LOCK_BYTES = 2 + 510;

struct LockTest {
  bool held = false;
  std::string error;  // set when the file could not be tested
};

// POSIX: a record lock's test (fcntl F_GETLK) over those bytes. Windows: an
// exclusive lock tried over them and released at once (LockFileEx), a file
// another program opened without sharing counting as locked.
LockTest sqliteLockHeld(const std::filesystem::path& path);

}  // namespace vostrel
