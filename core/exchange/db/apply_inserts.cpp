// Writing formulas for a control: one transaction, one prepared insert, and
// the new file checked whole before it is given.
#include <set>
#include <unordered_set>
#include <utility>

#include "core/exchange/db/control_db.h"
#include "core/exchange/db/image_access.h"
#include "core/exchange/db/statement.h"
#include "core/exchange/db_panels.h"
#include "core/exchange/db_texts.h"
#include "core/model/formula_key.h"
#include "core/model/well_formed.h"

namespace vostrel::db {
namespace {

constexpr std::string_view FORMULA_TABLE = "LinkageFormulaListInfo";

Inserted failed(std::string message) {
  Inserted r;
  r.failure = std::move(message);
  return r;
}

// Bytes that SQLite allocated, freed with it unless handed on.
struct SqliteBytes {
  std::uint8_t* data = nullptr;
  sqlite3_int64 size = 0;
  ~SqliteBytes() { sqlite3_free(data); }
  std::uint8_t* release() { return std::exchange(data, nullptr); }
};

// The image's bytes as they stand in memory, without a copy: valid until
// the image changes.
std::span<const std::uint8_t> liveBytes(sqlite3* db) {
  sqlite3_int64 size = 0;
  const std::uint8_t* data = sqlite3_serialize(db, "main", &size, SQLITE_SERIALIZE_NOCOPY);
  if (data == nullptr) return {};
  return {data, static_cast<std::size_t>(size)};
}

// The bytes opened as a database of their own, read in place: `PRAGMA
// integrity_check`, then `kept` tells whether they hold what `before` held
// with only the `inserted` formulas of the control added.
Check checkBytes(std::span<const std::uint8_t> bytes, const Contents& before, const Value& control,
                 const std::vector<std::string>& inserted, bool& kept) {
  kept = false;
  sqlite3* db = openConnection();
  if (db == nullptr) return {SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM)};
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  const int rc = sqlite3_deserialize(db, "main", const_cast<std::uint8_t*>(bytes.data()), size, size,
                                     SQLITE_DESERIALIZE_READONLY);
  Check check = rc == SQLITE_OK ? runCheck(db, "PRAGMA integrity_check") : Check{rc, sqlite3_errstr(rc)};
  if (check.ok()) {
    const std::optional<Contents> after = readContents(db, control);
    kept = after && onlyInserted(before, *after, inserted);
  }
  sqlite3_close(db);
  return check;
}

// The keys (formula_key.h) of the formulas the control already has, so that
// one it holds with its terms in another order counts as present; values
// that are not text are no formula and match none.
std::optional<std::string> presentFormulas(sqlite3* db, const Value& id,
                                           std::unordered_set<std::string>& out) {
  Statement st(db, "select LinkageFormula from LinkageFormulaListInfo where ControlID=?");
  if (!st.ok()) {
    const std::string message = sqliteMessage(db);
    return hasTable(db, FORMULA_TABLE) ? dbFormulaReadFailure(message) : dbNoFormulaTable(message);
  }
  if (bindValue(st.get(), 1, id) != SQLITE_OK) return dbFormulaReadFailure(sqliteMessage(db));
  int rc;
  while ((rc = st.step()) == SQLITE_ROW)
    if (sqlite3_column_type(st.get(), 0) == SQLITE_TEXT) out.insert(formulaKey(columnText(st.get(), 0)));
  if (rc != SQLITE_DONE) return dbFormulaReadFailure(sqliteMessage(db));
  return std::nullopt;
}

// Inserts the formulas not yet present inside the open transaction, of
// those that name the control's `panels`; `inserted` receives the texts
// inserted. The failure's message, or nothing.
std::optional<std::string> insertNew(sqlite3* db, const Value& id, const std::vector<std::string>& formulas,
                                     const std::set<std::string>& panels, std::unordered_set<std::string>& present,
                                     std::vector<std::string>& inserted, Inserted& r) {
  std::set<std::string> otherPanels;
  Statement insert(db,
                   "insert into LinkageFormulaListInfo (ControlID,LinkageFormula,GasLinkage) values (?,?,0)");
  if (!insert.ok()) return dbTransactionFailure(sqliteMessage(db));
  // The control stays bound through every reset.
  if (bindValue(insert.get(), 1, id) != SQLITE_OK) return dbTransactionFailure(sqliteMessage(db));
  for (const std::string& formula : formulas) {
    // The panel would be given what it cannot read, or ControlConfig a line
    // it shows as something else.
    if (!isWellFormed(formula)) {
      ++r.malformed;
      continue;
    }
    // Another panel's formula belongs to its own control.
    std::set<std::string> others;
    const PanelFit fit = panelFit(formula, panels, &others);
    if (fit == PanelFit::other) {
      ++r.otherPanel;
      otherPanels.merge(others);
      continue;
    }
    std::string key = formulaKey(formula);
    if (present.contains(key)) {
      ++r.skipped;
      continue;
    }
    if (bindText(insert.get(), 2, formula) != SQLITE_OK || insert.step() != SQLITE_DONE)
      return dbInsertFailure(formula, sqliteMessage(db));
    insert.reset();
    present.insert(std::move(key));
    inserted.push_back(formula);
    ++r.added;
    if (fit == PanelFit::shared) ++r.shared;
  }
  r.otherPanels.assign(otherPanels.begin(), otherPanels.end());
  return std::nullopt;
}

}  // namespace

Inserted applyInserts(Image& image, const Control& control, const std::vector<std::string>& formulas) {
  sqlite3* db = image.handle();
  std::unordered_set<std::string> present;
  if (auto failure = presentFormulas(db, control.id, present)) return failed(std::move(*failure));
  const std::set<std::string> panels = panelsOfDevices(deviceCodesOf(db, control.id));
  // What every table holds now, to find afterwards that the inserts added
  // their rows and nothing else.
  const std::optional<Contents> contents = readContents(db, control.id);
  if (!contents) return failed(dbTablesReadFailure(sqliteMessage(db)));

  // The image as it is, to put back should the new bytes fail their check
  // after the commit: a failed call leaves the image as it found it.
  SqliteBytes before;
  before.data = sqlite3_serialize(db, "main", &before.size, 0);
  if (before.data == nullptr) return failed(dbSerializeFailure(sqlite3_errstr(SQLITE_NOMEM)));

  Inserted r;
  r.controlName = control.name;
  if (!execute(db, "BEGIN")) return failed(dbTransactionFailure(sqliteMessage(db)));
  std::vector<std::string> inserted;
  std::optional<std::string> failure = insertNew(db, control.id, formulas, panels, present, inserted, r);
  if (!failure && !execute(db, "COMMIT")) failure = dbTransactionFailure(sqliteMessage(db));
  if (failure) {
    execute(db, "ROLLBACK");
    return failed(std::move(*failure));
  }

  const std::span<const std::uint8_t> now = liveBytes(db);
  bool kept = false;
  const Check check = now.empty() ? Check{SQLITE_NOMEM, sqlite3_errstr(SQLITE_NOMEM)}
                                  : checkBytes(now, *contents, control.id, inserted, kept);
  if (!check.ok() || !kept) {
    const auto size = static_cast<std::size_t>(before.size);
    adoptImage(db, before.release(), size, size);
    if (check.ok()) return failed(std::string(DB_CONTENT_CHANGED));
    return failed(now.empty() ? dbSerializeFailure(check.firstLine) : dbCheckFailure(check.firstLine));
  }
  r.bytes.assign(now.begin(), now.end());
  if (ImageAccess::walMarks(image)) setJournalMarks(r.bytes.data(), r.bytes.size(), 2);
  return r;
}

}  // namespace vostrel::db
