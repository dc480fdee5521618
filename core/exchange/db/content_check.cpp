// What a database holds, table by table, to tell afterwards that a write
// added the rows it inserted and changed nothing else. A trigger, a foreign
// key action or any other part of the schema may do more at an insert than
// the insert itself: such a change is found here before the new file is
// given.
#include <algorithm>
#include <cstdio>

#include "core/exchange/db/image_access.h"
#include "core/exchange/db/statement.h"

namespace vostrel::db {
namespace {

constexpr const char* FORMULA_TABLE = "LinkageFormulaListInfo";

bool isFormulaTable(const std::string& name) { return sqlite3_stricmp(name.c_str(), FORMULA_TABLE) == 0; }

// One row as text that tells every value apart: each column's type, the
// length of its bytes and the bytes.
std::string rowText(sqlite3_stmt* st) {
  std::string row;
  for (int i = 0; i < sqlite3_column_count(st); ++i) {
    const int type = sqlite3_column_type(st, i);
    row += static_cast<char>('0' + type);
    if (type == SQLITE_INTEGER) {
      row += std::to_string(sqlite3_column_int64(st, i));
    } else if (type == SQLITE_FLOAT) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", sqlite3_column_double(st, i));
      row += buf;
    } else if (type != SQLITE_NULL) {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(st, i));
      const int size = sqlite3_column_bytes(st, i);
      row += std::to_string(size) + ':';
      if (size > 0) row.append(data, static_cast<std::size_t>(size));
    }
    row += ';';
  }
  return row;
}

// The rows of `sql`, sorted; nothing when they cannot all be read.
std::optional<std::vector<std::string>> sortedRows(sqlite3* db, const std::string& sql) {
  Statement st(db, sql);
  if (!st.ok()) return std::nullopt;
  std::vector<std::string> rows;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) rows.push_back(rowText(st.get()));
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
    if (sqlite3_column_type(st.get(), 0) == SQLITE_TEXT) out.controlFormulas.push_back(columnText(st.get(), 0));
  if (rc != SQLITE_DONE) return std::nullopt;
  std::sort(out.controlFormulas.begin(), out.controlFormulas.end());
  return out;
}

bool onlyInserted(const Contents& before, const Contents& after, std::vector<std::string> inserted) {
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
  std::vector<std::string> expected = before.controlFormulas;
  expected.insert(expected.end(), std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
  std::sort(expected.begin(), expected.end());
  return expected == after.controlFormulas;
}

}  // namespace vostrel::db
