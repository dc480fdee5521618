#include "core/library/device_sheet.h"

#include <gtest/gtest.h>

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

TEST(DeviceSheet, AHeadingRowThenEveryDeviceInLibraryOrderAsItsTexts) {
  Device wild = dev("Все дымовые зоны 07", "07", "*", "01", {.ppkp = "12", .shs = "1"});
  const std::vector<Device> library = {dev("Дым 1", "03", "001", "01"), dev("  Сирена «Север» ", "03", "010", "05"),
                                       wild, dev("Без названия типа", "00", "099", "08")};
  const auto rows = deviceSheetRows(library);
  ASSERT_TRUE(rows);
  const std::vector<Texts> want = {
      {"Имя", "ППКП", "ШС", "Зона", "Адрес", "Тип", "Тип (название)", "Код"},
      {"Дым 1", "01", "2", "03", "001", "01", "дымовой", "0120300101"},
      // The name as the record holds it, blanks at its ends and all.
      {"  Сирена «Север» ", "01", "2", "03", "010", "05", "оповещатель", "0120301005"},
      {"Все дымовые зоны 07", "12", "1", "07", "*", "01", "дымовой", "12107***01"},
      {"Без названия типа", "01", "2", "00", "099", "08", "", "0120009908"},
  };
  EXPECT_EQ(*rows, want);
}

TEST(DeviceSheet, AnEmptyLibraryHasNothingToExport) { EXPECT_FALSE(deviceSheetRows({})); }

// A name read from a file may hold what no workbook carries; it is left
// out of the cell, so that the file opens everywhere.
TEST(DeviceSheet, ANameAWorkbookCannotCarryWhole) {
  const auto rows = deviceSheetRows({dev("Дым\x01 1\xEF\xBF\xBF", "03", "001", "01")});
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[1][0], "Дым 1");
}

TEST(DeviceSheet, TheFileAndHowSavingEnded) {
  EXPECT_EQ(deviceSheetFileName("Школа №5"), "Школа №5 — устройства.xlsx");
  const struct {
    const char* kind;
    const char* want;
  } cases[] = {
      {"failed", "Не удалось составить книгу Excel: нет памяти"},
      {"saved", "✔ Список устройств сохранён: нет памяти"},
      {"refused", "Список устройств не сохранён: нет памяти"},
      {"offered", "Список устройств выгружен: нет памяти"},
      {"other", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(deviceSheetNotice(c.kind, "нет памяти"), c.want) << c.kind;
}

}  // namespace
}  // namespace vostrel
