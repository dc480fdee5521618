// Reading a control's formulas and devices out of the image.
#include "core/exchange/db/control_db.h"
#include "core/exchange/db/image_access.h"
#include "core/exchange/db/statement.h"
#include "core/exchange/db_texts.h"

#include <optional>
#include <string>

namespace vostrel::db {

std::vector<std::string> deviceCodesOf(sqlite3* db, const Value& control) {
  Statement st(db, "select l.DeviceUC from LoopListInfo l join LoopInfo li on l.LoopID=li.LoopID where li.ControlID=?");
  std::vector<std::string> codes;
  if (!st.ok() || bindValue(st.get(), 1, control) != SQLITE_OK) return codes;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW) codes.push_back(columnText(st.get(), 0));
  if (rc != SQLITE_DONE) codes.clear();
  return codes;
}

ControlContent readControl(const Image& image, const Control& control) {
  sqlite3* db = image.handle();
  ControlContent out;
  {
    Statement st(db, "select LinkageFormula from LinkageFormulaListInfo where ControlID=?");
    if (!st.ok()) {
      const std::string message = sqliteMessage(db);
      out.failure = hasTable(db, "LinkageFormulaListInfo") ? dbFormulaReadFailureReading(message)
                                                           : dbNoFormulaTableReading(message);
      return out;
    }
    int rc = bindValue(st.get(), 1, control.id);
    if (rc == SQLITE_OK) {
      // NULL, a number or a blob is no formula text: the list holds texts only.
      while ((rc = st.step()) == SQLITE_ROW)
        if (sqlite3_column_type(st.get(), 0) == SQLITE_TEXT) out.formulas.push_back(columnText(st.get(), 0));
    }
    if (rc != SQLITE_DONE) return {{}, {}, dbFormulaReadFailureReading(sqliteMessage(db))};
  }

  // Devices are a bonus: without the loop tables, or when they cannot be
  // read to the end, the formulas still come, with no device. They come in
  // the loop list's own order, whatever plan SQLite chooses for the join; a
  // loop list without row numbers (a table made WITHOUT ROWID) is read in
  // the order the plan gives.
  const std::string join =
      "select l.DeviceUC,l.DeviceCC from LoopListInfo l join LoopInfo li on l.LoopID=li.LoopID "
      "where li.ControlID=?";
  std::optional<Statement> devices;
  devices.emplace(db, join + " order by l.rowid");
  if (!devices->ok()) devices.emplace(db, join);
  Statement& st = *devices;
  if (!st.ok() || bindValue(st.get(), 1, control.id) != SQLITE_OK) return out;
  int rc;
  while ((rc = st.step()) == SQLITE_ROW)
    out.devices.emplace_back(columnText(st.get(), 0), columnText(st.get(), 1));
  if (rc != SQLITE_DONE) out.devices.clear();
  return out;
}

}  // namespace vostrel::db
