#include "core/library/sheet_import.h"

#include <gtest/gtest.h>

#include "core/library/sheet_columns.h"
#include "core/library/sheet_file.h"
#include "core/library/sheet_fold.h"
#include "core/library/sheet_rows.h"

namespace vostrel {
namespace {

TEST(SheetFile, BytesGoToTheReaderTheyFitOrAreRefusedWithAReason) {
  struct Case {
    std::string bytes;
    std::optional<SheetFormat> format;
    const char* reason;
  } cases[] = {
      {std::string("PK\x03\x04rest", 8), SheetFormat::workbook, ""},
      {"Имя;ППКП\r\n", SheetFormat::text, ""},
      {"\xC8\xEC\xFF;\xCF\xCF\xCA\xCF", SheetFormat::text, ""},   // windows-1251
      {std::string("\xFF\xFEI\0;\0", 6), SheetFormat::text, ""},  // UTF-16 says so by its mark
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), std::nullopt,
       "это книга Excel 97–2003 (.xls); сохраните её как книгу Excel (.xlsx) или как CSV"},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), std::nullopt, "это не книга Excel (.xlsx) и не текст CSV"},
      {"", std::nullopt, "файл пуст"},
  };
  for (const Case& c : cases) {
    const SheetFile f = sheetFile(c.bytes);
    EXPECT_EQ(f.format, c.format) << c.bytes;
    EXPECT_EQ(f.reason, c.reason) << c.bytes;
  }
}

TEST(SheetFile, TextIsUtf8WithOrWithoutItsMarkElseWindows1251) {
  EXPECT_EQ(sheetText("\xEF\xBB\xBFИмя,ППКП"), "Имя,ППКП");
  EXPECT_EQ(sheetText("Имя,ППКП"), "Имя,ППКП");
  EXPECT_EQ(sheetText("\xC8\xEC\xFF;\xB8\xEB\xEA\xE0"), "Имя;ёлка");
  EXPECT_EQ(sheetText(std::string("\xFF\xFE\x18\x04\x3C\x04\x4F\x04\t\0", 10)), "Имя\t");
  EXPECT_EQ(sheetText(std::string("\xFE\xFF\x04\x18\xD8\x3D\xDE\x00", 8)), "И\xF0\x9F\x98\x80");
}

TEST(SheetFile, TheScheduleIsTheSheetNamedDevicesElseTheFirst) {
  EXPECT_EQ(sheetChoice({"Титул", " устройства ", "Устройства"}), 1u);
  EXPECT_EQ(sheetChoice({"Лист1", "Лист2"}), 0u);
  EXPECT_EQ(sheetChoice({}), 0u);
}

TEST(SheetFold, CaseBlanksAndYoAreSetAside) {
  EXPECT_EQ(foldForMatch("  Наимено\u00A0вание\t"), "наименование");
  EXPECT_EQ(foldForMatch("ИПР"), foldForMatch("ипр"));
  EXPECT_EQ(foldForMatch("ЁЖ Ёлка"),
            "еже"
            "лка");
  EXPECT_EQ(foldForMatch("ППКП"), "ппкп");
  EXPECT_EQ(foldForMatch("Type 5"), "type5");
}

TEST(SheetColumns, HeadingsAreFoundInAnyOrderBelowTitleRows) {
  const SheetCells cells{
      {"Спецификация адресов"}, {}, {"№", " тип ", "ШЛЕЙФ", "Наименование", "Адрес", "Панель", "зона", "Примечание"}};
  const auto c = findSheetColumns(cells);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->headingRow, 2u);
  EXPECT_EQ(std::vector<std::size_t>({c->name, c->ppkp, c->shs, c->addr, c->type}),
            std::vector<std::size_t>({3, 5, 2, 4, 1}));
  EXPECT_EQ(c->zone, 4u + 2);
}

TEST(SheetColumns, NoHeadingRowWithoutTheFiveColumnsInTheFirstTwenty) {
  const std::vector<std::string> heading{"Имя", "ППКП", "ШС", "Адрес", "Тип"};
  SheetCells at19(19), at20(20);
  at19.push_back(heading);
  at20.push_back(heading);
  ASSERT_TRUE(findSheetColumns(at19));
  EXPECT_EQ(findSheetColumns(at19)->headingRow, 19u);
  EXPECT_FALSE(findSheetColumns(at19)->zone);
  EXPECT_FALSE(findSheetColumns(at20));
  // "Тип (название)" is not the type's heading.
  EXPECT_FALSE(findSheetColumns({{"Имя", "ППКП", "ШС", "Адрес", "Тип (название)"}}));
  EXPECT_FALSE(findSheetColumns({}));
}

TEST(SheetRows, TypeIsTwoDigitsANumberOrALabel) {
  struct Case {
    const char* cell;
    const char* type;
  } cases[] = {
      {"05", "05"},
      {"5", "05"},
      {" 9 ", "09"},
      {"005", "05"},
      {"0", "00"},
      {"100", "100"},
      {"08", "08"},
      {"ИПР", "03"},
      {"дымовой", "01"},
      {"ОПОВЕЩАТЕЛЬ", "05"},
      {"Вх.модуль", "07"},
      {"входной модуль", "07"},
      {"модуль (выход)", "09"},
      {"датчик", "датчик"},
      {"5.5", "5.5"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(sheetType(c.cell), c.type) << c.cell;
}

TEST(SheetRows, EachRowIsCheckedAsTheFormChecksIt) {
  const SheetCells cells{
      {"Имя", "ППКП", "ШС", "Зона", "Адрес", "Тип"},
      {" Датчик 1 ", "1", "2", "3", "7", "дымовой"},
      {"", "", " ", "", "", ""},  // passed over
      {"Группа", "01", "2", "03", "*", "5"},
      {"", "123", "12", "a", "1000", "датчик"},
      {"Короткая", "1", "2"},
      {"Адрес 1a", "1", "2", "3", "1a", "01"},
  };
  const SheetRead r = readSheet(cells);
  ASSERT_EQ(r.refusal, "");
  ASSERT_EQ(r.rows.size(), 5u);
  EXPECT_EQ(r.rows[0].number, 2u);
  EXPECT_EQ(r.rows[0].name, "Датчик 1");
  ASSERT_TRUE(r.rows[0].device);
  EXPECT_EQ(
      *r.rows[0].device,
      (Device{{"name", "Датчик 1"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "007"}, {"type", "01"}}));
  EXPECT_EQ(r.rows[0].code, "0120300701");
  EXPECT_EQ(r.rows[1].number, 4u);
  EXPECT_EQ(r.rows[1].code, "01203***05");
  EXPECT_FALSE(r.rows[2].device);
  EXPECT_EQ(r.rows[2].problems, "имя, ППКП 1–2 цифры, ШС 1 цифра, зона 1–2 цифры, адрес 1–3 цифры или *, тип");
  EXPECT_EQ(r.rows[3].problems, "зона 1–2 цифры, адрес 1–3 цифры или *, тип");
  EXPECT_EQ(r.rows[4].problems, "адрес 1–3 цифры или *");
}

TEST(SheetRows, WithoutAZoneColumnTheZoneIs00) {
  const SheetRead r = readSheet(SheetCells{{"Имя", "ППКП", "ШС", "Адрес", "Тип"}, {"Д", "1", "2", "3", "1"}});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0].code, "0120000301");
}

TEST(SheetRead, CellsComeAsJsonOfTextsAndNumbers) {
  const SheetRead r = readSheet(
      R"([["Тип","Имя","ППКП","ШС","Зона","Адрес"],["ИПР","Кнопка",1,2,3,12],[null,null],["5.5",true,1,2,3,1]])");
  ASSERT_EQ(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].code, "0120301203");
  EXPECT_EQ(r.rows[1].name, "true");
  EXPECT_EQ(r.rows[1].problems, "тип");
  EXPECT_EQ(readSheet(std::string_view("{}")).refusal, "Не удалось прочитать таблицу: ячейки таблицы не прочитаны");
  EXPECT_EQ(readSheet(std::string_view("[[\"Имя\"]]")).refusal, SHEET_NO_HEADINGS);
}

TEST(SheetRead, TheTextsOfReadingAndOfItsFailures) {
  EXPECT_EQ(sheetReadingLine("график.xlsx"), "Чтение таблицы «график.xlsx»…");
  EXPECT_EQ(sheetReadFailure("Error: invalid zip data"), "Не удалось прочитать таблицу: Error: invalid zip data");
  EXPECT_EQ(sheetReaderFailure("unloaded", "sheet-reader.js"), "не загружен модуль чтения таблиц sheet-reader.js");
  EXPECT_EQ(sheetReaderFailure("missing", "sheet-reader.js"), "в файле sheet-reader.js нет модуля чтения таблиц");
}

SheetRead schedule() {
  return readSheet(SheetCells{
      {"Имя", "ППКП", "ШС", "Зона", "Адрес", "Тип"},
      {"Новый", "1", "2", "3", "1", "1"},        // 2: added
      {"Старый", "1", "2", "3", "2", "1"},       // 3: in the library
      {"Повтор", "01", "2", "03", "001", "01"},  // 4: row 2's code
      {"Плохой", "1", "2", "3", "2", "x"},       // 5: refused
      {"Старый 2", "1", "2", "3", "2", "01"},    // 6: in the library, not a repeat
      {"Ещё", "1", "2", "3", "3", "1"},          // 7: added
  });
}

TEST(SheetPreview, StatusesAndCountsAgainstTheLibrary) {
  const SheetRead r = schedule();
  const SheetPreview p = previewSheet(r.rows, {"0120300201"});
  std::vector<std::string> texts, classes;
  for (std::size_t i = 0; i < r.rows.size(); ++i) {
    texts.push_back(sheetStatusText(r.rows[i], p.statuses[i]));
    classes.emplace_back(sheetStatusClass(p.statuses[i]));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"добавить", "уже в библиотеке", "повтор строки 2", "тип",
                                             "уже в библиотеке", "добавить"}));
  EXPECT_EQ(classes, (std::vector<std::string>{"ok", "dup", "dup", "bad", "dup", "ok"}));
  EXPECT_EQ(sheetCountsLine(p), "Строк: 6 · добавить: 2 · уже в библиотеке: 2 · повторов в файле: 1 · с ошибками: 1");
  EXPECT_EQ(sheetApplyButton(p), "Добавить (2)");
}

TEST(SheetImport, AppendsTheRowsToAddInFileOrderInOneStep) {
  const SheetRead r = schedule();
  Lists now;
  now.devices.push_back(Device{{"id", "d4"}, {"name", "Был"}});
  now.seq = 5;
  const Edit e = importSheet(now, r.rows, {"0120300201"});
  ASSERT_TRUE(e.next);
  EXPECT_EQ(e.toast, "Импортировано: 2");
  ASSERT_EQ(e.next->devices.size(), 3u);
  EXPECT_EQ(e.next->devices[1], (Device{{"id", "d5"},
                                        {"name", "Новый"},
                                        {"ppkp", "01"},
                                        {"shs", "2"},
                                        {"zone", "03"},
                                        {"addr", "001"},
                                        {"type", "01"}}));
  EXPECT_EQ(e.next->devices[2].get("id"), "d6");
  EXPECT_EQ(e.next->devices[2].get("name"), "Ещё");
  EXPECT_EQ(e.next->seq, 7u);

  // Everything there already: nothing changes.
  const Edit none = importSheet(*e.next, r.rows, {"0120300101", "0120300201", "0120300301"});
  EXPECT_FALSE(none.next);
  EXPECT_EQ(none.toast, "Импортировано: 0");
}

}  // namespace
}  // namespace vostrel
