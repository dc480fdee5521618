#include "core/exchange/db_texts.h"

#include "core/model/local_time.h"

namespace vostrel {
namespace {

std::string str(std::string_view s) { return std::string(s); }
std::string num(std::size_t n) { return std::to_string(n); }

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
  return fileStamp({year, month, day, hour, minute, second, 0});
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

std::string writtenLines(const DbWritten& w) {
  std::string lines;
  if (w.shared > 0) lines += "\nИз них затрагивают и другие приборы: " + num(w.shared);
  lines += skippedLine(w.skipped) + malformedLine(w.malformed);
  if (w.otherPanel > 0) {
    lines += "\nНе записаны формулы других приборов: " + num(w.otherPanel) + " (ППКП ";
    for (std::size_t i = 0; i < w.otherPanels.size(); ++i) lines += (i ? ", " : "") + w.otherPanels[i];
    lines += ")";
  }
  return lines;
}

std::string dirDoneMessage(std::string_view controlName, const DbWritten& w, std::string_view backupFileName,
                           bool renamed) {
  std::string m =
      "Готово!\nПрибор: " + str(controlName) + "\nДобавлено формул: " + num(w.added) + writtenLines(w) +
      "\n\nРядом создана резервная копия базы.\nОткройте ControlConfig и экспортируйте на панель.";
  if (renamed) m += "\nРезервная копия: " + str(backupFileName);
  return m;
}

std::string downloadDoneStatus(std::size_t added, std::size_t skipped) {
  return "✔ Готово: +" + num(added) + skippedNote(skipped);
}

std::string downloadDoneMessage(const DbWritten& w) {
  return "Готово! Добавлено: " + num(w.added) + writtenLines(w) +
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

std::string dbBusy(std::string_view reason) {
  return "База data.db сейчас открыта другой программой или не закрыта после сбоя (" + str(reason) +
         "). Закройте ControlConfig и повторите." + str(NOTHING_CHANGED);
}

std::string busyReason(std::uint64_t walBytes, std::uint64_t journalBytes, bool locked) {
  std::string reason;
  const auto add = [&reason](const std::string& part) { reason += (reason.empty() ? "" : ", ") + part; };
  if (walBytes > 0) add("рядом файл data.db-wal, " + std::to_string(walBytes) + " байт");
  if (journalBytes > 0) add("рядом файл data.db-journal, " + std::to_string(journalBytes) + " байт");
  if (locked) add("файл заблокирован другой программой");
  return reason;
}

std::string dbIsFolder() {
  return "В выбранной папке data.db — это папка, а не файл базы.\n\nВыберите папку ControlConfig (там есть "
         "подпапка data) или саму data.";
}

std::string dbLinksOutside() {
  return "data.db в выбранной папке — ссылка на файл в другом месте. Vostrel читает и пишет только внутри "
         "выбранной папки.\n\nВыберите папку, в которой лежит сам файл базы.";
}

std::string diskFullMessage(std::string_view error) {
  return "Не удалось записать в файл: на диске нет места (" + str(error) +
         ").\n\nОсвободите место на диске и повторите. data.db не изменён.";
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

std::string dbDamaged(std::string_view firstProblem) {
  return withSqlite("Файл базы повреждён, SQLite нашёл в нём ошибки", firstProblem, NOTHING_CHANGED);
}

std::string dbSchemaNotParsed(std::string_view sqliteMessage) {
  return withSqlite("Схема базы не разобрана: в ней конструкция SQL, которой движок базы в Vostrel не знает, "
                    "или запись схемы повреждена",
                    sqliteMessage, NOTHING_CHANGED);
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
  return withSqlite("Новая база не прошла проверку целостности", firstProblem, NOTHING_WRITTEN);
}

std::string dbTablesReadFailure(std::string_view sqliteMessage) {
  return withSqlite("Не удалось прочитать таблицы базы перед записью", sqliteMessage, NOTHING_WRITTEN);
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

std::string folderEntryFailure(std::string_view kind, std::string_view name) {
  const std::string n(name);
  if (kind == "mismatch") return n + ": не тот вид";
  if (kind == "outside") return n + " ведёт за пределы выбранной папки";
  return n + " не найден";
}

}  // namespace vostrel
