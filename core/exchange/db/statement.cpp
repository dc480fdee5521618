/*
 * Turns SQL text into prepared statements and carries values between the program's own types and
 * SQLite's parameters and columns. Text and blobs are bound without a copy, so the bound value
 * must stay alive and unchanged until the statement has been stepped to its end or bound anew. The
 * helpers for whole statements run on the same Statement, so each frees its handle on every
 * return.
 */
#include "core/exchange/db/statement.h"

#include <variant>

namespace vostrel::db {

Statement::Statement(sqlite3* db, std::string_view sql) {
  // The length is passed, so `sql` needs no closing zero; text after the first statement is
  // ignored.
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st_);
    st_ = nullptr;
  }
}

int bindText(sqlite3_stmt* st, int index, std::string_view text) {
  // A zero-length text needs a pointer that is not null, or it binds NULL.
  return sqlite3_bind_text64(st, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

int bindValue(sqlite3_stmt* st, int index, const Value& value) {
  struct Bind {
    sqlite3_stmt* st;
    int i;
    int operator()(const Null&) const { return sqlite3_bind_null(st, i); }
    int operator()(std::int64_t n) const { return sqlite3_bind_int64(st, i, n); }
    int operator()(double d) const { return sqlite3_bind_double(st, i, d); }
    int operator()(const std::string& s) const { return bindText(st, i, s); }
    int operator()(const Blob& b) const {
      // An empty vector's data() may be null, and binding a null pointer would give NULL instead
      // of a blob.
      if (b.empty()) return sqlite3_bind_zeroblob(st, i, 0);
      return sqlite3_bind_blob64(st, i, b.data(), b.size(), SQLITE_STATIC);
    }
  };
  return std::visit(Bind{st, index}, value);
}

Value columnValue(sqlite3_stmt* st, int column) {
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER:
      return std::int64_t{sqlite3_column_int64(st, column)};
    case SQLITE_FLOAT:
      return sqlite3_column_double(st, column);
    case SQLITE_TEXT:
      return columnText(st, column);
    case SQLITE_BLOB: {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(st, column));
      return Blob(p, p + sqlite3_column_bytes(st, column));
    }
    default:
      return Null{};
  }
}

std::string columnText(sqlite3_stmt* st, int column) {
  // The text is fetched before its size: the fetch may convert the column, and the size is that of
  // the converted form.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  if (p == nullptr) return {};
  return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
}

std::string sqliteMessage(sqlite3* db) {
  if (db == nullptr) return sqlite3_errstr(SQLITE_NOMEM);
  return sqlite3_errmsg(db);
}

bool execute(sqlite3* db, std::string_view sql) {
  Statement st(db, sql);
  if (!st.ok()) return false;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

// A failed query also reads as "no table", and it replaces the connection's message, so
// readControl copies that message before it calls this.
bool hasTable(sqlite3* db, std::string_view name) {
  Statement st(db, "select 1 from sqlite_schema where type in ('table','view') and name=? collate nocase");
  return st.ok() && bindText(st.get(), 1, name) == SQLITE_OK && st.step() == SQLITE_ROW;
}

}  // namespace vostrel::db
