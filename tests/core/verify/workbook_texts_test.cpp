// What the user reads around the cause-and-effect workbook.
#include "core/verify/workbook_texts.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>
#include <vector>

namespace vostrel {
namespace {

TEST(WorkbookTexts, TheFileItsSheetsAndHowSavingEnded) {
  EXPECT_EQ(workbookFileName("Школа"), "Школа — матрица.xlsx");
  EXPECT_EQ(WORKBOOK_MAKING, "Составляется книга Excel…");
  EXPECT_EQ(WORKBOOK_MATRIX_SHEET, "Причины и следствия");
  EXPECT_EQ(WORKBOOK_FORMULAS_SHEET, "Формулы");
  EXPECT_EQ(WORKBOOK_CODE_HEAD, "Код");
  const std::vector<std::string_view> heads(std::begin(WORKBOOK_FORMULA_HEADS), std::end(WORKBOOK_FORMULA_HEADS));
  EXPECT_EQ(heads, (std::vector<std::string_view>{"№", "Формула", "Описание", "Замечание"}));
  EXPECT_EQ(WORKBOOK_MALFORMED, "неверная запись");
  const struct {
    const char* kind;
    const char* want;
  } cases[] = {
      {"failed", "Не удалось составить книгу Excel: нет памяти"},
      {"saved", "✔ Матрица сохранена: нет памяти"},
      {"refused", "Матрица не сохранена: нет памяти"},
      {"offered", "Матрица выгружена: нет памяти"},
      {"other", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(workbookNotice(c.kind, "нет памяти"), c.want) << c.kind;
}

// The site and the revision head every printed page: "&" is the
// spreadsheet's code sign, so it is doubled; a head past the 255 characters
// a spreadsheet takes (counted in UTF-16 units) has its site cut short.
TEST(WorkbookTexts, EveryPagesHeadPrintsTheSiteAsItIsWithinTheSpreadsheetsLimit) {
  const std::string revision = "Редакция 3 от 14.12.2026";  // 24 units
  EXPECT_EQ(workbookPageHeader("A & B &P", revision), "&LA && B &&P&R" + revision);
  EXPECT_EQ(workbookDateLine("04.01.2027"), "Дата: 04.01.2027");
  // 255 = "&L" + site + "&R" + revision: the site may take 227 units.
  const auto units = [](const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
    return n;
  };
  const struct {
    std::string site;
    std::string want;
  } cases[] = {
      {std::string(227, 'x'), std::string(227, 'x')},
      {std::string(228, 'x'), std::string(226, 'x') + "…"},
      {std::string(226, 'x') + "&", std::string(226, 'x') + "…"},
      {std::string(225, 'x') + "&", std::string(225, 'x') + "&&"},
      {std::string(226, 'x') + "\xF0\x9F\x94\xA5", std::string(226, 'x') + "…"},
  };
  for (const auto& c : cases) {
    const std::string head = workbookPageHeader(c.site, revision);
    EXPECT_EQ(head, "&L" + c.want + "&R" + revision) << c.site.size();
    EXPECT_LE(units(head), 255u);
  }
  // Letters count as one unit each however many bytes they take.
  std::string cyrillic;
  for (int i = 0; i < 227; ++i) cyrillic += "ж";
  EXPECT_EQ(workbookPageHeader(cyrillic, revision), "&L" + cyrillic + "&R" + revision);
}

// A cell holds any text of the site in a form every spreadsheet opens:
// what its XML cannot carry is left out, and a text past 32,767 UTF-16
// units is cut short.
TEST(WorkbookTexts, ACellHoldsWhatAWorkbookCanCarryWithinItsLimit) {
  const std::string x(32765, 'x');
  const struct {
    const char* what;
    std::string text;
    std::string want;
  } cases[] = {
      {"controls left out, tab and line breaks kept", std::string("a\x01\x1F\x7F") + "b\tc\nd\re",
       std::string("a\x7F") + "b\tc\nd\re"},
      {"U+FFFE and U+FFFF left out, U+FFFD kept", "x\xEF\xBF\xBE\xEF\xBF\xBFy\xEF\xBF\xBD", "xy\xEF\xBF\xBD"},
      {"\"&\" is itself in a cell", "A & B", "A & B"},
      {"at the limit", x + "xx", x + "xx"},
      {"one unit past it", x + "xxx", x + "x…"},
      {"a character of two units that ends at the limit", x + "\xF0\x9F\x94\xA5", x + "\xF0\x9F\x94\xA5"},
      {"one that would pass it", x + "x\xF0\x9F\x94\xA5", x + "x…"},
      {"what is left out does not count", x + "xx\x01\x02", x + "xx"},
  };
  for (const auto& c : cases) EXPECT_EQ(workbookCell(c.text), c.want) << c.what;
  EXPECT_EQ(workbookPageHeader("Шк\x01ола", "Редакция 1 от 01.01.2027"), "&LШкола&RРедакция 1 от 01.01.2027");
}

TEST(WorkbookTexts, AWriterThatIsNotThereIsToldWhy) {
  EXPECT_EQ(workbookWriterFailure("unloaded", "excel-writer.js"), "не загружен модуль записи excel-writer.js");
  EXPECT_EQ(workbookWriterFailure("missing", "excel-writer.js"), "в файле excel-writer.js нет модуля записи");
}

}  // namespace
}  // namespace vostrel
