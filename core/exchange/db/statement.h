// A prepared SQLite statement that finalises itself, and the conversions
// between a column and a Value. Internal to the database code.
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "core/exchange/db/control_db.h"

namespace vostrel::db {

class Statement {
 public:
  // Prepares `sql`; ok() tells whether it worked, and the connection's
  // message then says why not.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return st_ != nullptr; }
  sqlite3_stmt* get() const { return st_; }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return sqlite3_step(st_); }
  int reset() { return sqlite3_reset(st_); }

 private:
  sqlite3_stmt* st_ = nullptr;
};

// Binds `value` with its own type; an empty blob stays a blob, not NULL.
int bindValue(sqlite3_stmt* st, int index, const Value& value);
int bindText(sqlite3_stmt* st, int index, std::string_view text);
Value columnValue(sqlite3_stmt* st, int column);
// The column in SQLite's text form, NULL as an empty text; embedded zero
// bytes are kept.
std::string columnText(sqlite3_stmt* st, int column);

// The connection's last message; without a connection (SQLite could not
// even allocate one) the text of SQLITE_NOMEM.
std::string sqliteMessage(sqlite3* db);

// Runs a statement that gives no rows; true when it worked.
bool execute(sqlite3* db, std::string_view sql);

// The main database has a table (or view) of this name, in any case.
bool hasTable(sqlite3* db, std::string_view name);

}  // namespace vostrel::db
