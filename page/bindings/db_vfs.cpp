// The operating-system layer SQLite runs on inside the page: none. The page
// opens database images held in memory only, so this layer opens no file,
// finds none, and gives SQLite just the clock and the sleep it asks for. A
// statement that would need a file (ATTACH of a path, VACUUM INTO) fails
// with SQLite's "unable to open" error.
#include <sqlite3.h>

#include <cstring>
#include <ctime>

namespace {

int openNothing(sqlite3_vfs*, sqlite3_filename, sqlite3_file* file, int, int*) {
  file->pMethods = nullptr;  // tells SQLite there is nothing to close
  return SQLITE_CANTOPEN;
}

int deleteNothing(sqlite3_vfs*, const char*, int) { return SQLITE_IOERR_DELETE; }

int accessNothing(sqlite3_vfs*, const char*, int, int* result) {
  *result = 0;
  return SQLITE_OK;
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  sqlite3_snprintf(size, out, "%s", name);
  return SQLITE_OK;
}

// Randomness picks temporary names and, once the largest row number is
// taken, new row numbers; neither needs to be unpredictable here.
int randomness(sqlite3_vfs*, int size, char* out) {
  static unsigned state = 0x9e3779b9u;
  for (int i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    out[i] = static_cast<char>(state >> 24);
  }
  return size;
}

int sleepNot(sqlite3_vfs*, int microseconds) { return microseconds; }

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  // Milliseconds since the Julian epoch, as SQLite counts time.
  *out = static_cast<sqlite3_int64>(std::time(nullptr)) * 1000 + 210866760000000LL;
  return SQLITE_OK;
}

int currentTime(sqlite3_vfs* vfs, double* out) {
  sqlite3_int64 ms = 0;
  currentTimeInt64(vfs, &ms);
  *out = static_cast<double>(ms) / 86400000.0;
  return SQLITE_OK;
}

int lastError(sqlite3_vfs*, int, char*) { return 0; }

sqlite3_vfs memoryOnly = {
    2,                     // iVersion
    sizeof(sqlite3_file),  // szOsFile: no file is ever opened
    512,                   // mxPathname
    nullptr,               // pNext
    "memory-only",         // zName
    nullptr,               // pAppData
    openNothing, deleteNothing, accessNothing, fullPathname,
    nullptr, nullptr, nullptr, nullptr,  // no extensions are loaded
    randomness, sleepNot, currentTime, lastError, currentTimeInt64,
    nullptr, nullptr, nullptr,
};

}  // namespace

extern "C" int sqlite3_os_init(void) { return sqlite3_vfs_register(&memoryOnly, 1); }
extern "C" int sqlite3_os_end(void) { return SQLITE_OK; }
