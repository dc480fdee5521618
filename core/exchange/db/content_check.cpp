// What a database holds, table by table, to tell afterwards that a write
// added the rows it inserted and changed nothing else. A trigger, a foreign
// key action or any other part of the schema may do more at an insert than
// the insert itself: such a change is found here before the new file is
// given.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/exchange/db/image_access.h"
#include "core/exchange/db/statement.h"

namespace vostrel::db {
namespace {

constexpr const char* FORMULA_TABLE = "LinkageFormulaListInfo";

bool isFormulaTable(const std::string& name) { return sqlite3_stricmp(name.c_str(), FORMULA_TABLE) == 0; }

// One row as a pair of 64-bit hashes of every value with its type and its
// length, so that no two rows that differ in a value, its type or where it
// ends hash alike but by a chance of 2^-128.
struct RowHash {
  std::uint64_t a = 0xcbf29ce484222325ull;
  std::uint64_t b = 0x9e3779b97f4a7c15ull;
  void word(std::uint64_t w) {
    a = (a ^ w) * 0x100000001b3ull;
    a ^= a >> 31;
    b = (b + w) * 0xff51afd7ed558ccdull;
    b ^= b >> 33;
  }
  // Eight bytes at a time, the last word padded with zeros (the length is
  // hashed before the bytes).
  void add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; p += 8, size -= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      word(w);
    }
    if (size > 0) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, size);
      word(w);
    }
  }
  template <typename T>
  void addValue(T v) {
    add(&v, sizeof v);
  }
};

Row rowOf(sqlite3_stmt* st) {
  RowHash h;
  const int columns = sqlite3_column_count(st);
  h.addValue(columns);
  for (int i = 0; i < columns; ++i) {
    const int type = sqlite3_column_type(st, i);
    h.addValue(type);
    if (type == SQLITE_INTEGER) {
      h.addValue(sqlite3_column_int64(st, i));
    } else if (type == SQLITE_FLOAT) {
      h.addValue(sqlite3_column_double(st, i));
    } else if (type != SQLITE_NULL) {
      const void* data = sqlite3_column_blob(st, i);
      const int size = sqlite3_column_bytes(st, i);
      h.addValue(size);
      if (size > 0) h.add(data, static_cast<std::size_t>(size));
    }
  }
  return {h.a, h.b};
}

Row textOf(std::string_view text) {
  RowHash h;
  h.addValue(text.size());
  h.add(text.data(), text.size());
  return {h.a, h.b};
}

// The rows of `sql`, sorted; nothing when they cannot all be read.
std::optional<std::vector<Row>> sortedRows(sqlite3* db, const std::string& sql) {
  Statement st(db, sql);
  if (!st.ok()) return std::nullopt;
  std::vector<Row> rows;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) rows.push_back(rowOf(st.get()));
  if (rc != SQLITE_DONE) return std::nullopt;
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::string quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

}  // namespace

std::optional<Contents> readContents(sqlite3* db, const Value& control) {
  Contents out;
  std::vector<std::string> names{"sqlite_schema"};
  {
    Statement st(db, "select name from sqlite_schema where type='table'");
    if (!st.ok()) return std::nullopt;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) names.push_back(columnText(st.get(), 0));
    if (rc != SQLITE_DONE) return std::nullopt;
  }
  for (const std::string& name : names) {
    // An insert into a table with AUTOINCREMENT moves that table's counter.
    const std::string sql = sqlite3_stricmp(name.c_str(), "sqlite_sequence") == 0
                                ? "select * from sqlite_sequence where name <> 'LinkageFormulaListInfo' collate nocase"
                                : "select * from " + quoted(name);
    auto rows = sortedRows(db, sql);
    if (!rows) return std::nullopt;
    out.tables.emplace(name, std::move(*rows));
  }
  Statement st(db, "select LinkageFormula from LinkageFormulaListInfo where ControlID=?");
  if (!st.ok() || bindValue(st.get(), 1, control) != SQLITE_OK) return std::nullopt;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW)
    if (sqlite3_column_type(st.get(), 0) == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
      out.controlFormulas.push_back(textOf({text, static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0))}));
    }
  if (rc != SQLITE_DONE) return std::nullopt;
  std::sort(out.controlFormulas.begin(), out.controlFormulas.end());
  return out;
}

bool onlyInserted(const Contents& before, const Contents& after, const std::vector<std::string>& inserted) {
  if (before.tables.size() != after.tables.size()) return false;
  for (const auto& [name, rows] : before.tables) {
    const auto it = after.tables.find(name);
    if (it == after.tables.end()) return false;
    if (!isFormulaTable(name)) {
      if (it->second != rows) return false;
      continue;
    }
    // Every row that was there is there still, and only the inserted ones
    // came.
    if (it->second.size() != rows.size() + inserted.size()) return false;
    if (!std::includes(it->second.begin(), it->second.end(), rows.begin(), rows.end())) return false;
  }
  // Each of the control's formulas, and each inserted one, as its text.
  std::vector<Row> expected = before.controlFormulas;
  for (const std::string& f : inserted) expected.push_back(textOf(f));
  std::sort(expected.begin(), expected.end());
  return expected == after.controlFormulas;
}

}  // namespace vostrel::db
