// The texts of the database actions.
#include "core/exchange/db_texts.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

DbWritten W(std::size_t added, std::size_t skipped, std::size_t malformed) {
  DbWritten w;
  w.added = added, w.skipped = skipped, w.malformed = malformed;
  return w;
}

TEST(DbTexts, StampAndBackupNames) {
  // The year is padded to four digits and the other parts to two, so names sort by time as plain
  // text; the year 999 below becomes 0999.
  EXPECT_EQ(dbStamp(2025, 3, 5, 9, 7, 3), "20250305_090703");
  EXPECT_EQ(dbStamp(2026, 12, 31, 23, 59, 59), "20261231_235959");
  EXPECT_EQ(dbStamp(999, 1, 1, 0, 0, 0), "09990101_000000");
  // Attempts 0 and 1 both give the plain name and the suffix starts with 2, which is why the write
  // road tries the plain name, _2, _3 in turn.
  EXPECT_EQ(backupName("20250305_090703", 1), "data.db.backup_20250305_090703");
  EXPECT_EQ(backupName("20250305_090703", 0), "data.db.backup_20250305_090703");
  EXPECT_EQ(backupName("20250305_090703", 2), "data.db.backup_20250305_090703_2");
  EXPECT_EQ(backupName("20250305_090703", 12), "data.db.backup_20250305_090703_12");
}

TEST(DbTexts, WritingIntoTheFolder) {
  EXPECT_EQ(dirDoneStatus(3, 0), "✔ Записано в базу: +3");
  EXPECT_EQ(dirDoneStatus(0, 4), "✔ Записано в базу: +0 (дублей 4)");
  const std::string tail =
      "\n\nРядом создана резервная копия базы.\nОткройте ControlConfig и экспортируйте на панель.";
  EXPECT_EQ(dirDoneMessage("Корпус <1> & 2", W(5, 0, 0), "data.db.backup_20250305_090703", false),
            "Готово!\nПрибор: Корпус <1> & 2\nДобавлено формул: 5" + tail);
  EXPECT_EQ(dirDoneMessage("П", W(5, 2, 0), "data.db.backup_20250305_090703", false),
            "Готово!\nПрибор: П\nДобавлено формул: 5\nПропущено дублей: 2" + tail);
  EXPECT_EQ(dirDoneMessage("П", W(0, 2, 0), "data.db.backup_20250305_090703_2", true),
            "Готово!\nПрибор: П\nДобавлено формул: 0\nПропущено дублей: 2" + tail +
                "\nРезервная копия: data.db.backup_20250305_090703_2");
  EXPECT_EQ(dirDoneMessage("П", W(5, 2, 3), "data.db.backup_20250305_090703", false),
            "Готово!\nПрибор: П\nДобавлено формул: 5\nПропущено дублей: 2\nНе записаны неверные формулы: 3" + tail);
  EXPECT_EQ(dirDoneMessage("П", W(5, 0, 1), "data.db.backup_20250305_090703", false),
            "Готово!\nПрибор: П\nДобавлено формул: 5\nНе записаны неверные формулы: 1" + tail);
}

// The lines of the other panels' formulas: those written though they
// touch other panels too come right after the count of the added, those
// left out last, with their panels.
TEST(DbTexts, FormulasOfOtherPanels) {
  DbWritten w = W(5, 2, 1);
  w.shared = 2;
  w.otherPanel = 3;
  w.otherPanels = {"02", "03"};
  EXPECT_EQ(writtenLines(w),
            "\nИз них затрагивают и другие приборы: 2\nПропущено дублей: 2\nНе записаны неверные формулы: 1"
            "\nНе записаны формулы других приборов: 3 (ППКП 02, 03)");
  EXPECT_TRUE(downloadDoneMessage(w).starts_with("Готово! Добавлено: 5\nИз них затрагивают и другие приборы: 2\n"));
  DbWritten one = W(0, 0, 0);
  one.otherPanel = 1;
  one.otherPanels = {"02"};
  EXPECT_EQ(writtenLines(one), "\nНе записаны формулы других приборов: 1 (ППКП 02)");
  EXPECT_EQ(writtenLines(W(4, 0, 0)), "");
}

TEST(DbTexts, BusyAndChanged) {
  EXPECT_EQ(busyReason(0, 0, false), "");
  EXPECT_EQ(dbBusy(busyReason(32992, 0, false)),
            "База data.db сейчас открыта другой программой или не закрыта после сбоя (рядом файл data.db-wal, "
            "32992 байт). Закройте ControlConfig и повторите. Ничего не изменено.");
  EXPECT_EQ(busyReason(0, 512, true),
            "рядом файл data.db-journal, 512 байт, файл заблокирован другой программой");
  EXPECT_EQ(diskFullMessage("QuotaExceededError: x"),
            "Не удалось записать в файл: на диске нет места (QuotaExceededError: x).\n\n"
            "Освободите место на диске и повторите. data.db не изменён.");
}

TEST(DbTexts, WritingByDownload) {
  EXPECT_EQ(downloadDoneStatus(7, 0), "✔ Готово: +7");
  EXPECT_EQ(downloadDoneStatus(7, 1), "✔ Готово: +7 (дублей 1)");
  const std::string tail =
      "\n\nСкачаны 2 файла:\n• data.db — новый (замените им …\\ControlConfig…\\data\\data.db)\n"
      "• data.db.backup_… — резервная копия.";
  EXPECT_EQ(downloadDoneMessage(W(7, 0, 0)), "Готово! Добавлено: 7" + tail);
  EXPECT_EQ(downloadDoneMessage(W(0, 3, 0)), "Готово! Добавлено: 0\nПропущено дублей: 3" + tail);
  EXPECT_EQ(downloadDoneMessage(W(0, 3, 2)), "Готово! Добавлено: 0\nПропущено дублей: 3\nНе записаны неверные формулы: 2" + tail);
  EXPECT_EQ(downloadDoneMessage(W(1, 0, 4)), "Готово! Добавлено: 1\nНе записаны неверные формулы: 4" + tail);
  EXPECT_EQ(std::count(tail.begin(), tail.end(), '\\'), 3) << "one backslash each";
}

TEST(DbTexts, FailuresOfThePagesSide) {
  // The error already begins with its own name, and the texts below put it in unchanged.
  const std::string error = "NotAllowedError: The request is not allowed";
  EXPECT_EQ(writeFailureMessage(error),
            "Не удалось записать в файл: NotAllowedError: The request is not allowed\n\n"
            "Возможно, ControlConfig открыт. Закройте его и повторите.");
  // Writing and reading wrap the same engine error in different words.
  EXPECT_EQ(engineFailureMessage(NO_ENGINE), "Не удалось загрузить движок SQLite: Error: движок не встроен");
  EXPECT_EQ(readEngineFailure(NO_ENGINE), "Движок SQLite: Error: движок не встроен");
  EXPECT_EQ(readFailure(error), "Ошибка чтения: NotAllowedError: The request is not allowed");
  EXPECT_EQ(noDbInFolder(),
            "В выбранной папке нет data.db.\n\nВыберите папку ControlConfig (там есть подпапка data) или "
            "саму data.");
}

TEST(DbTexts, NamesTheFolderDoesNotGive) {
  const struct {
    const char* kind;
    const char* want;
  } cases[] = {
      {"missing", "data.db не найден"},
      {"mismatch", "data.db: не тот вид"},
      {"outside", "data.db ведёт за пределы выбранной папки"},
  };
  for (const auto& c : cases) EXPECT_EQ(folderEntryFailure(c.kind, "data.db"), c.want) << c.kind;
}

}  // namespace
}  // namespace vostrel
