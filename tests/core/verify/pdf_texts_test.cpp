// What the user reads around the PDF documents.
#include "core/verify/pdf_texts.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

TEST(PdfTexts, FileNamesPageLinesProgressAndHowSavingEnded) {
  EXPECT_EQ(pdfFileName("report", "Школа"), "Школа — отчёт.pdf");
  EXPECT_EQ(pdfFileName("tests", "Школа"), "Школа — лист проверки.pdf");
  EXPECT_EQ(pdfFileName("ce", "Школа"), "Школа — матрица.pdf");
  EXPECT_EQ(pdfFileName("other", "Школа"), "Школа — отчёт.pdf");
  EXPECT_EQ(pdfPageLine("3", "12"), "стр. 3 из 12");
  EXPECT_EQ(pdfProgress(0), "Составляется PDF… 0%");
  EXPECT_EQ(pdfProgress(57), "Составляется PDF… 57%");
  EXPECT_EQ(pdfProgress(250), "Составляется PDF… 100%");
  EXPECT_EQ(pdfEffectsPart("19", "36", "300"), "Следствия 19–36 из 300");
  EXPECT_EQ(PDF_OPEN_QUESTION, "Открыть файл?");
  const struct {
    const char* kind;
    const char* want;
  } cases[] = {
      {"failed", "Не удалось составить PDF: нет памяти"},  {"saved", "✔ PDF сохранён: нет памяти"},
      {"refused", "PDF не сохранён: нет памяти"},          {"offered", "PDF выгружен: нет памяти"},
      {"unopened", "Не удалось открыть файл: нет памяти"}, {"other", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pdfNotice(c.kind, "нет памяти"), c.want) << c.kind;
}

}  // namespace
}  // namespace vostrel
