// How the database code makes and looks into an Image, and the pieces every
// step shares: a connection with the defensive settings, a byte image loaded
// into it, and SQLite's checks. Internal to the database code.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/exchange/db/control_db.h"

namespace vostrel::db {

struct ImageAccess {
  static std::unique_ptr<Image> make(sqlite3* db, bool walMarks) {
    std::unique_ptr<Image> image(new Image(db));
    image->walMarks_ = walMarks;
    return image;
  }
  static bool walMarks(const Image& image) { return image.walMarks_; }
};

// A connection to an empty database in memory, set up for files from
// outside: defensive (no writable schema, no schema functions with side
// effects), cell sizes checked, temporary data in memory. Null when SQLite
// cannot even allocate one.
sqlite3* openConnection();

// Places a private copy of `size` bytes as the connection's main database,
// growable, and turns memory mapping off for it; a copy marked for
// write-ahead logging is marked for the rollback journal instead. SQLITE_OK or an error code
// (the copy is freed either way).
int loadImage(sqlite3* db, const std::uint8_t* data, std::size_t size);
// The same for a buffer from sqlite3_malloc64 that SQLite takes over.
int adoptImage(sqlite3* db, std::uint8_t* data, std::size_t size, std::size_t capacity);

// Bytes 18 and 19 of the header say "write-ahead log" (2 and 2).
bool hasWalMarks(const std::uint8_t* data, std::size_t size);
void setJournalMarks(std::uint8_t* data, std::size_t size, std::uint8_t mark);

// The outcome of `PRAGMA quick_check` or `PRAGMA integrity_check`: the code
// SQLite gave (SQLITE_OK when the check ran to its end) and the first line
// of its report, or SQLite's message when it did not run. `ok()` only when it
// ran and found nothing.
struct Check {
  int code = SQLITE_OK;
  std::string firstLine;
  bool ok() const { return code == SQLITE_OK && firstLine == "ok"; }
};
Check runCheck(sqlite3* db, const char* pragma);

// What a database holds: every table's rows (the schema's own included),
// each row as a hash of its values with their types, sorted; and the
// formula texts of one control, each as a hash, sorted. Nothing when a table cannot be
// read to its end.
using Row = std::pair<std::uint64_t, std::uint64_t>;
struct Contents {
  std::map<std::string, std::vector<Row>> tables;
  std::vector<Row> controlFormulas;
};
std::optional<Contents> readContents(sqlite3* db, const Value& control);
// `after` holds what `before` held, with the rows of `inserted` (formula
// texts of the control) added to the formula table and nothing else: no
// row of any table changed or gone, no table more or less.
bool onlyInserted(const Contents& before, const Contents& after, const std::vector<std::string>& inserted);

// The DeviceUC texts of the devices on the control's loops; none when the
// loop tables are missing or cannot be read.
std::vector<std::string> deviceCodesOf(sqlite3* db, const Value& control);

}  // namespace vostrel::db
