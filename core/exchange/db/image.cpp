// Opening a file's bytes as a database image.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>

#include "core/exchange/db/control_db.h"
#include "core/exchange/db/image_access.h"
#include "core/exchange/db/statement.h"
#include "core/exchange/db_texts.h"

namespace vostrel::db {
namespace {

constexpr std::size_t HEADER_SIZE = 100;

// Every action on one image (open, check, choose, write or read, check the
// new bytes) must be done in this time. A ControlConfig database takes well
// under a second; a file built to keep SQLite busy (a trigger that loops,
// a query without end) is stopped and reported.
constexpr auto WORK_LIMIT = std::chrono::seconds(60);

int pastDeadline(void* deadline) {
  return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}
constexpr char MAGIC[] = "SQLite format 3";  // with its zero byte, 16 bytes

}  // namespace

Image::~Image() { sqlite3_close(db_); }

sqlite3* openConnection() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // ControlConfig's tables are tables. A view in their place (one that
  // never ends, say) is as good as a missing table.
  sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // A connection lives no longer than one action, so one deadline for it,
  // kept with the connection and freed with it.
  auto* deadline = new std::chrono::steady_clock::time_point(std::chrono::steady_clock::now() + WORK_LIMIT);
  sqlite3_set_clientdata(db, "vostrel-deadline", deadline,
                         [](void* p) { delete static_cast<std::chrono::steady_clock::time_point*>(p); });
  sqlite3_progress_handler(db, 100000, pastDeadline, deadline);
  execute(db, "PRAGMA temp_store=MEMORY");
  execute(db, "PRAGMA cell_size_check=ON");
  return db;
}

int loadImage(sqlite3* db, const std::uint8_t* data, std::size_t size) {
  // SQLite gives no memory for zero bytes; an empty file is an empty image
  // in a buffer of one byte.
  auto* copy = static_cast<std::uint8_t*>(sqlite3_malloc64(size > 0 ? size : 1));
  if (copy == nullptr) return SQLITE_NOMEM;
  if (size > 0) std::memcpy(copy, data, size);
  // An image in memory has no log beside it, and SQLite opens a file marked
  // for write-ahead logging only from a file; with the rollback journal's
  // marks it reads the same pages.
  if (hasWalMarks(copy, size)) setJournalMarks(copy, size, 1);
  return adoptImage(db, copy, size, size > 0 ? size : 1);
}

int adoptImage(sqlite3* db, std::uint8_t* data, std::size_t size, std::size_t capacity) {
  const int rc = sqlite3_deserialize(db, "main", data, static_cast<sqlite3_int64>(size),
                                     static_cast<sqlite3_int64>(capacity),
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
  if (rc != SQLITE_OK) return rc;
  // The pager of the new image starts from the defaults again.
  execute(db, "PRAGMA mmap_size=0");
  return SQLITE_OK;
}

bool hasWalMarks(const std::uint8_t* data, std::size_t size) {
  return size >= HEADER_SIZE && std::memcmp(data, MAGIC, sizeof MAGIC) == 0 && data[18] == 2 && data[19] == 2;
}

void setJournalMarks(std::uint8_t* data, std::size_t size, std::uint8_t mark) {
  if (size < HEADER_SIZE) return;
  data[18] = mark;
  data[19] = mark;
}

Check runCheck(sqlite3* db, const char* pragma) {
  Statement st(db, pragma);
  if (!st.ok()) return {sqlite3_errcode(db), sqliteMessage(db)};
  Check check;
  int rc = st.step();
  if (rc == SQLITE_ROW) {
    // One row may carry several problems, one per line, under a heading
    // naming the schema ("*** in database main ***"): the first problem is
    // the first line that is not such a heading.
    const std::string report = columnText(st.get(), 0);
    std::size_t at = 0;
    while (at < report.size()) {
      const std::size_t end = std::min(report.find('\n', at), report.size());
      const std::string_view line(report.data() + at, end - at);
      if (!line.empty() && !line.starts_with("*** ")) {
        check.firstLine = line;
        break;
      }
      at = end + 1;
    }
    if (check.firstLine.empty()) check.firstLine = report;
    // The report goes on while the check finds more; only its end tells
    // whether it ran through.
    while ((rc = st.step()) == SQLITE_ROW) {
    }
  }
  if (rc != SQLITE_DONE) return {rc, sqliteMessage(db)};
  return check;
}

Opened openImage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > MAX_DB_BYTES) return {nullptr, dbTooLarge(bytes.size(), MAX_DB_BYTES)};
  sqlite3* db = openConnection();
  if (db == nullptr) return {nullptr, dbOpenFailure(sqliteMessage(nullptr))};
  auto image = ImageAccess::make(db, hasWalMarks(bytes.data(), bytes.size()));

  const int rc = loadImage(db, bytes.data(), bytes.size());
  if (rc != SQLITE_OK) return {nullptr, dbOpenFailure(sqlite3_errstr(rc))};

  const Check check = runCheck(db, "PRAGMA quick_check");
  // Bytes that are no database at all open; the question for a control then
  // gets the answer that this is no ControlConfig database.
  if (check.ok() || check.code == SQLITE_NOTADB) return {std::move(image), {}};
  // A schema whose SQL does not parse is reported by SQLite as a malformed
  // one, yet the file may be whole: it may use SQL this build is made
  // without, and the user is told both.
  if (check.code == SQLITE_CORRUPT && check.firstLine.starts_with("malformed database schema") &&
      check.firstLine.find("syntax error") != std::string::npos)
    return {nullptr, dbSchemaNotParsed(check.firstLine)};
  if (check.code == SQLITE_OK || check.code == SQLITE_CORRUPT) return {nullptr, dbDamaged(check.firstLine)};
  return {nullptr, dbOpenFailure(check.firstLine)};
}

}  // namespace vostrel::db
