// Every text the ControlConfig database actions show: the results and
// failures of writing formulas into data.db and of reading from it, and the
// name of the backup file. Pure functions of their values; the page only
// shows them. They belong to the core, not to the database engine: the
// engine's own failure to start is told with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// The time stamp of a backup's name: "20250305_090703" for 5 March 2025 at
// 09:07:03 (local time, as the page reads it).
std::string dbStamp(int year, int month, int day, int hour, int minute, int second);

// "data.db.backup_{stamp}" for the first try, "data.db.backup_{stamp}_{n}"
// for the n-th: an existing backup is never overwritten, so a second write
// in the same second takes the next free name.
std::string backupName(std::string_view stamp, int n);

// What a write did with the list's formulas.
struct DbWritten {
  std::size_t added = 0;
  std::size_t skipped = 0;    // already there
  std::size_t malformed = 0;  // not well formed, so not written
  // Written formulas whose terms name other panels besides the control's.
  std::size_t shared = 0;
  // Not written: their terms name only panels of other controls, those
  // panels in ascending order.
  std::size_t otherPanel = 0;
  std::vector<std::string> otherPanels;
};

// The lines every closing message adds after "Добавлено…": the written
// formulas that touch other panels too ("\nИз них затрагивают и другие
// приборы: {n}"), the skipped duplicates, the malformed formulas ("\nНе
// записаны неверные формулы: {n}") and those of other panels ("\nНе
// записаны формулы других приборов: {n} (ППКП 02, 03)"), each only when
// its count is above 0.
std::string writtenLines(const DbWritten& w);

// Writing in place into the chosen folder: the status line and the closing
// message box. `renamed` says the backup could not take its first name.
std::string dirDoneStatus(std::size_t added, std::size_t skipped);
std::string dirDoneMessage(std::string_view controlName, const DbWritten& written, std::string_view backupFileName,
                           bool renamed);

// Writing by download: the status line and the closing message box.
std::string downloadDoneStatus(std::size_t added, std::size_t skipped);
std::string downloadDoneMessage(const DbWritten& written);

// The database file is in use, or was left in the middle of a change: a
// log or journal of SQLite's beside it that holds something, or a lock on
// it. Told before reading and again before writing; nothing is read or
// written then. `reason` is busyReason's.
std::string dbBusy(std::string_view reason);
// What was seen: the sizes of "data.db-wal" and "data.db-journal" beside
// the file (0 where there is none) and whether another program holds a lock
// on it; the parts joined by ", ".
std::string busyReason(std::uint64_t walBytes, std::uint64_t journalBytes, bool locked);
inline constexpr std::string_view DB_BUSY = "База занята";
// The file read is no longer what it was when the new file is about to
// replace it.
inline constexpr std::string_view DB_CHANGED = "data.db изменился, пока шла запись. Ничего не изменено.";
// The inserts changed more than the rows they added (a trigger of the
// database's schema, say), or the rows they added are not all there.
inline constexpr std::string_view DB_CONTENT_CHANGED =
    "Схема базы изменила данные при вставке (триггер?). Ничего не изменено.";
// data.db found as something else than a file of the folder.
std::string dbIsFolder();
std::string dbLinksOutside();
// The disk is full: `error` as in writeFailureMessage.
std::string diskFullMessage(std::string_view error);

// Writing by download where the program learns how each save ended: the
// backup not saved (cancelled or failed), so the new file is not offered;
// the backup saved and the new file not (`reason` says why, `backupPath`
// where the backup went).
inline constexpr std::string_view BACKUP_NOT_SAVED =
    "Резервная копия не сохранена, поэтому новый data.db не записан. База не изменена.";
inline constexpr std::string_view WRITE_CANCELLED = "Запись отменена";
inline constexpr std::string_view SAVE_CANCELLED_REASON = "сохранение отменено";
std::string newFileNotSaved(std::string_view reason, std::string_view backupPath);

// Failures of the page's side; `error` is the failure's kind, a colon, a
// blank and its message.
std::string writeFailureMessage(std::string_view error);   // backup or new file not written
std::string engineFailureMessage(std::string_view error);  // engine start, writing
std::string readEngineFailure(std::string_view error);     // engine start, reading
std::string readFailure(std::string_view error);           // a chosen file not read
std::string noDbInFolder();

// The status line and notices of the database actions.
inline constexpr std::string_view EMPTY_LIST_TOAST = "Список формул пуст";
inline constexpr std::string_view ENGINE_LOADING = "Загрузка движка SQLite…";
inline constexpr std::string_view ENGINE_FAILED = "Ошибка движка";
inline constexpr std::string_view READING_DB = "Чтение базы…";
inline constexpr std::string_view WRITING_DB = "Резервная копия и запись…";
inline constexpr std::string_view WRITE_FAILED = "Ошибка записи";
inline constexpr std::string_view READ_FAILED = "Ошибка чтения";
inline constexpr std::string_view DB_FAILED = "Ошибка базы";
inline constexpr std::string_view NO_DIR_ACCESS_QUESTION =
    "Прямой доступ к папке недоступен.\nСкачать обновлённый data.db файлом?";
inline constexpr std::string_view NO_DIR_SUPPORT_QUESTION =
    "Этот браузер не умеет писать прямо в папку.\nСкачать обновлённый data.db файлом?\n\n"
    "Совет: откройте страницу в Microsoft Edge.";
// The error text when the page holds no engine at all.
inline constexpr std::string_view NO_ENGINE = "Error: движок не встроен";

// The choice of a control (the prompt itself is controlPrompt's).
inline constexpr std::string_view PROMPT_HEAD = "В базе несколько приборов — какой?\n\n";
inline constexpr std::string_view PROMPT_TAIL = "\nНомер:";
inline constexpr std::string_view PROMPT_DEFAULT = "1";
inline constexpr std::string_view NOT_CONTROLCONFIG =
    "Это не похоже на базу ControlConfig (нет таблицы ControlInfo).";
inline constexpr std::string_view NO_CONTROL =
    "В базе ControlConfig нет ни одного прибора.\n\nСначала откройте/создайте проект с прибором в "
    "ControlConfig.";

// Failures of the database image itself. `sqliteMessage` is SQLite's own
// text, `firstProblem` the first line a check reported.
// `bytes` as the file system gives it, which may pass what a size in memory
// can hold.
std::string dbTooLarge(std::uint64_t bytes, std::size_t limit);
std::string dbOpenFailure(std::string_view sqliteMessage);
std::string dbDamaged(std::string_view firstProblem);
// The schema's SQL did not parse: SQL the engine's SQLite does not know
// (of a later SQLite) or a damaged schema record.
std::string dbSchemaNotParsed(std::string_view sqliteMessage);
// Writing: each ends in "Ничего не записано."
std::string dbNoFormulaTable(std::string_view sqliteMessage);
std::string dbFormulaReadFailure(std::string_view sqliteMessage);
std::string dbTransactionFailure(std::string_view sqliteMessage);
std::string dbInsertFailure(std::string_view formula, std::string_view sqliteMessage);
std::string dbSerializeFailure(std::string_view sqliteMessage);
std::string dbCheckFailure(std::string_view firstProblem);
std::string dbTablesReadFailure(std::string_view sqliteMessage);
// Reading: the formula query failed; the working state stays as it was.
std::string dbNoFormulaTableReading(std::string_view sqliteMessage);
std::string dbFormulaReadFailureReading(std::string_view sqliteMessage);

// Why a name inside the chosen ControlConfig folder, as the program's shell
// reaches it, gives no file or folder: `kind` "missing" ("{name} не найден"),
// "mismatch" (a file where a folder was asked for, or the other way round:
// "{name}: не тот вид") or "outside" (it leads out of the folder through a
// link: "{name} ведёт за пределы выбранной папки").
std::string folderEntryFailure(std::string_view kind, std::string_view name);

}  // namespace vostrel
