/*
 * Assembles each message by joining fixed Russian phrases with the counts, names and error texts
 * its caller passes in; nothing is stored between calls, so the functions may be called in any
 * order. Small helpers in the unnamed namespace supply the shared parts: numbers, the notes on
 * skipped and malformed formulas, and the frame around an SQLite message. The failures of the
 * database image close with one of two fixed sentences, which tell the user that nothing was
 * written or nothing was changed. Error texts and names are inserted as given, without escaping or
 * shortening.
 */
#include "core/exchange/db_texts.h"

#include <cstdio>

namespace vostrel {
namespace {

std::string str(std::string_view s) { return std::string(s); }
std::string num(std::size_t n) { return std::to_string(n); }

// Pads to at least two digits and cuts nothing: 7 gives "07", 12 stays "12", 123 would stay "123".
// The buffer has room for any int, sign included.
std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// " (дублей 3)" only when some were skipped.
std::string skippedNote(std::size_t skipped) { return skipped > 0 ? " (дублей " + num(skipped) + ")" : ""; }
// The line break belongs to the optional line, so a count of zero leaves no blank line in the
// message. The same holds for malformedLine.
std::string skippedLine(std::size_t skipped) {
  return skipped > 0 ? "\nПропущено дублей: " + num(skipped) : "";
}
std::string malformedLine(std::size_t malformed) {
  return malformed > 0 ? "\nНе записаны неверные формулы: " + num(malformed) : "";
}

// What the failed write left: the caller's file and image are as they were.
constexpr std::string_view NOTHING_WRITTEN = " Ничего не записано.";
// Closes the failures met while the image is checked or opened and those of reading;
// NOTHING_WRITTEN closes the failures of a write. Both begin with a blank because they are joined
// straight after a full stop.
constexpr std::string_view NOTHING_CHANGED = " Ничего не изменено.";

// Puts the closing bracket and the full stop after SQLite's text itself, so `what` must come
// without end punctuation and `tail` with its own leading blank.
std::string withSqlite(std::string_view what, std::string_view sqliteMessage, std::string_view tail) {
  return str(what) + " (SQLite: " + str(sqliteMessage) + ")." + str(tail);
}

}  // namespace

std::string dbStamp(int year, int month, int day, int hour, int minute, int second) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d", year);
  // `buf` is a char array, and the sum works because its right-hand neighbour is already a
  // std::string. Fixed widths make the names of four-digit years sort by time.
  return buf + twoDigits(month) + twoDigits(day) + "_" + twoDigits(hour) + twoDigits(minute) +
         twoDigits(second);
}

std::string backupName(std::string_view stamp, int n) {
  std::string name = "data.db.backup_" + str(stamp);
  // The first try, and any n below 2, gets no suffix; n = 2 gives
  // "data.db.backup_20250305_090703_2". Finding a free name is left to the caller, as nothing here
  // looks at the disk.
  if (n > 1) name += "_" + std::to_string(n);
  return name;
}

std::string dirDoneStatus(std::size_t added, std::size_t skipped) {
  return "✔ Записано в базу: +" + num(added) + skippedNote(skipped);
}

std::string dirDoneMessage(std::string_view controlName, std::size_t added, std::size_t skipped,
                           std::size_t malformed, std::string_view backupFileName, bool renamed) {
  std::string m =
      "Готово!\nПрибор: " + str(controlName) + "\nДобавлено формул: " + num(added) + skippedLine(skipped) +
      malformedLine(malformed) +
      "\n\nРядом создана резервная копия базы.\nОткройте ControlConfig и экспортируйте на панель.";
  // The file name is shown only when it differs from the expected first one; otherwise
  // `backupFileName` goes unused.
  if (renamed) m += "\nРезервная копия: " + str(backupFileName);
  return m;
}

std::string downloadDoneStatus(std::size_t added, std::size_t skipped) {
  return "✔ Готово: +" + num(added) + skippedNote(skipped);
}

std::string downloadDoneMessage(std::size_t added, std::size_t skipped, std::size_t malformed) {
  return "Готово! Добавлено: " + num(added) + skippedLine(skipped) + malformedLine(malformed) +
         "\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n"
         "• data.db.backup_… — резервная копия.";
}

std::string newFileNotSaved(std::string_view reason, std::string_view backupPath) {
  return "Новый data.db не сохранён: " + str(reason) + "\n\nРезервная копия сохранена: " + str(backupPath);
}

std::string writeFailureMessage(std::string_view error) {
  return "Не удалось записать в файл: " + str(error) +
         "\n\nВозможно, ControlConfig открыт. Закройте его и повторите.";
}

std::string engineFailureMessage(std::string_view error) {
  return "Не удалось загрузить движок SQLite: " + str(error);
}

std::string readEngineFailure(std::string_view error) { return "Движок SQLite: " + str(error); }

std::string readFailure(std::string_view error) { return "Ошибка чтения: " + str(error); }

std::string noDbInFolder() {
  return "В выбранной папке нет data.db.\n\nВыберите папку ControlConfig (там есть подпапка data) или саму "
         "data.";
}

std::string dbTooLarge(std::uint64_t bytes, std::size_t limit) {
  constexpr std::uint64_t MIB = 1024 * 1024;
  // The file's size is rounded up and the limit down, so a file just over the limit never appears
  // equal to it: with a limit of 67108864 bytes, a file of 67108865 reads as 65 against 64. The
  // size stays in 64 bits and bypasses num(), whose std::size_t may be narrower.
  return "Файл слишком большой для базы ControlConfig: " + std::to_string((bytes + MIB - 1) / MIB) +
         " МБ (допускается до " + num(limit / MIB) + " МБ)." + str(NOTHING_CHANGED);
}

std::string dbOpenFailure(std::string_view sqliteMessage) {
  return withSqlite("Не удалось открыть базу в памяти", sqliteMessage, NOTHING_CHANGED);
}

// This tells of damage in the file the user chose, whereas dbCheckFailure tells of a problem in
// the newly built base.
std::string dbDamaged(std::string_view firstProblem) {
  return "Файл базы повреждён, SQLite нашёл ошибки: " + str(firstProblem) + "." + str(NOTHING_CHANGED);
}

std::string dbSchemaNotParsed(std::string_view sqliteMessage) {
  return "Схема базы не разобрана: " + str(sqliteMessage) +
         ". В ней конструкция SQL, которой движок базы в Vostrel не знает, или запись схемы повреждена." +
         str(NOTHING_CHANGED);
}

std::string dbNoFormulaTable(std::string_view sqliteMessage) {
  return withSqlite("В базе нет таблицы LinkageFormulaListInfo, формулы некуда записать", sqliteMessage,
                    NOTHING_WRITTEN);
}

std::string dbFormulaReadFailure(std::string_view sqliteMessage) {
  return withSqlite("Не удалось прочитать формулы прибора из LinkageFormulaListInfo", sqliteMessage,
                    NOTHING_WRITTEN);
}

std::string dbTransactionFailure(std::string_view sqliteMessage) {
  return withSqlite("Не удалось записать формулы в базу", sqliteMessage, NOTHING_WRITTEN);
}

std::string dbInsertFailure(std::string_view formula, std::string_view sqliteMessage) {
  return withSqlite("Не удалось добавить формулу " + str(formula) + " в LinkageFormulaListInfo",
                    sqliteMessage, NOTHING_WRITTEN);
}

std::string dbSerializeFailure(std::string_view sqliteMessage) {
  return withSqlite("Не удалось собрать новый файл базы", sqliteMessage, NOTHING_WRITTEN);
}

std::string dbCheckFailure(std::string_view firstProblem) {
  return "Новая база не прошла проверку SQLite: " + str(firstProblem) + "." + str(NOTHING_WRITTEN);
}

// The same missing table as in dbNoFormulaTable, but met while reading, so the text speaks of
// formulas that cannot be read and ends in NOTHING_CHANGED.
std::string dbNoFormulaTableReading(std::string_view sqliteMessage) {
  return withSqlite("В базе нет таблицы LinkageFormulaListInfo, формулы прибора прочитать нельзя",
                    sqliteMessage, NOTHING_CHANGED);
}

std::string dbFormulaReadFailureReading(std::string_view sqliteMessage) {
  return withSqlite("Не удалось прочитать формулы прибора из LinkageFormulaListInfo", sqliteMessage,
                    NOTHING_CHANGED);
}

}  // namespace vostrel
