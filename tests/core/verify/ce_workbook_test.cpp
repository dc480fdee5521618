#include "core/verify/ce_workbook.h"

#include <gtest/gtest.h>

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

const std::vector<Device> LIBRARY = {dev("Дым 1", "03", "001", "01"), dev("ИПР 1", "03", "002", "03"),
                                     dev("Сирена", "03", "010", "05"), dev("Табло", "04", "011", "06")};
const CeWorkbookTitle TITLE{"Школа №5", "Редакция 3 от 14.12.2026", "04.01.2027"};

TEST(CeWorkbook, TheTitleBlockNamesTheSiteItsRevisionTheDateAndHowToRead) {
  const CeWorkbook book = ceWorkbook({"01203001010100=01203010050100"}, LIBRARY, TITLE);
  EXPECT_EQ(book.sheets, (Texts{"Причины и следствия", "Формулы", "Обозначения"}));
  EXPECT_EQ(book.title, (Texts{"Матрица причин и следствий", "Школа №5", "Редакция 3 от 14.12.2026", "Дата: 04.01.2027",
                               "Причины — строки, следствия — столбцы"}));
  EXPECT_EQ(book.pageHeader, "&LШкола №5&RРедакция 3 от 14.12.2026");
  EXPECT_EQ(book.pageFooter, "&Cстр. &P из &N");
  // Malformed formulas left out are said above the matrix too.
  const CeWorkbook bad = ceWorkbook({"01203001010100=01203010050100", "x"}, LIBRARY, TITLE);
  EXPECT_EQ(bad.title.size(), 6u);
  EXPECT_EQ(bad.title.back(), "Неверных формул не учтено: 1");
}

// The matrix: two rows of heads over two columns of heads, then a cell for
// every effect in each cause's row, every entry with its formula's number.
TEST(CeWorkbook, TheMatrixIsLaidOutRowByRowWithEveryCellNumbered) {
  const CeWorkbook book = ceWorkbook({"01203001010100=01203010050100", "01203001010100x01203002030100=0120301005010A",
                                      "01203***010100=01204011060000"},
                                     LIBRARY, TITLE);
  EXPECT_EQ(book.headRows, 2u);
  EXPECT_EQ(book.headColumns, 2u);
  const std::vector<Texts> want = {
      {"Причина \\ Следствие", "Код", "Сирена", "Табло"},
      {"", "", "0120301005", "0120401106"},
      {"ППКП 01 ШС 2 зона 03, все адреса, дымовой (1 устр.)", "01203***01", "", "выкл (ф.3)"},
      {"Дым 1", "0120300101", "вкл (ф.1); вкл 10 с (И, ф.2)", ""},
      {"ИПР 1", "0120300203", "вкл 10 с (И, ф.2)", ""},
  };
  EXPECT_EQ(book.matrix, want);
}

TEST(CeWorkbook, AnEmptyListStillHeadsItsSheets) {
  const CeWorkbook book = ceWorkbook({}, LIBRARY, TITLE);
  EXPECT_EQ(book.matrix, (std::vector<Texts>{{"Причина \\ Следствие", "Код"}, {"", ""}}));
  EXPECT_TRUE(book.formulas.empty());
  EXPECT_EQ(book.formulaHeads, (Texts{"№", "Формула", "Описание", "Замечание"}));
  EXPECT_EQ(book.legend.size(), 11u) << "the legend does not depend on the list";
}

TEST(CeWorkbook, TheFormulasSheetReadsEachFormulaAndMarksTheMalformed) {
  const CeWorkbook book = ceWorkbook({"01203001010100=01203010050100", "=HYPERLINK(\"x\")"}, LIBRARY, TITLE);
  ASSERT_EQ(book.formulas.size(), 2u);
  EXPECT_EQ(book.formulas[0].number, 1u);
  EXPECT_EQ(book.formulas[0].words, "Дым 1 → Сирена");
  EXPECT_EQ(book.formulas[0].remark, "");
  EXPECT_EQ(book.formulas[1].number, 2u);
  EXPECT_EQ(book.formulas[1].text, "=HYPERLINK(\"x\")");
  EXPECT_EQ(book.formulas[1].words, "");
  EXPECT_EQ(book.formulas[1].remark, "неверная запись");
}

// The legend explains every sign a cell or a head can hold.
TEST(CeWorkbook, TheLegendExplainsEverySignOfACell) {
  const CeWorkbook book = ceWorkbook({}, LIBRARY, TITLE);
  ASSERT_FALSE(book.legend.empty());
  EXPECT_EQ(book.legend[0], (Texts{"Обозначение", "Значение"}));
  Texts signs;
  for (std::size_t i = 1; i < book.legend.size(); ++i) {
    ASSERT_EQ(book.legend[i].size(), 2u);
    EXPECT_FALSE(book.legend[i][1].empty()) << book.legend[i][0];
    signs.push_back(book.legend[i][0]);
  }
  EXPECT_EQ(signs, (Texts{"Строка", "Столбец", "вкл", "выкл", "10 с", "ф.12", "И", ";", "*", "неверная запись"}));
}

}  // namespace
}  // namespace vostrel
