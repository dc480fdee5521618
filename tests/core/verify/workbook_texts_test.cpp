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

TEST(WorkbookTexts, AWriterThatIsNotThereIsToldWhy) {
  EXPECT_EQ(workbookWriterFailure("unloaded", "excel-writer.js"), "не загружен модуль записи excel-writer.js");
  EXPECT_EQ(workbookWriterFailure("missing", "excel-writer.js"), "в файле excel-writer.js нет модуля записи");
}

}  // namespace
}  // namespace vostrel
