#include "core/verify/pdf_texts.h"

namespace vostrel {

std::string pdfFileName(std::string_view kind, std::string_view siteFileBase) {
  const std::string base(siteFileBase);
  if (kind == "tests") return base + " — лист проверки.pdf";
  if (kind == "ce") return base + " — матрица.pdf";
  return base + " — отчёт.pdf";
}

std::string pdfPageLine(std::string_view page, std::string_view pages) {
  return "стр. " + std::string(page) + " из " + std::string(pages);
}

std::string pdfProgress(std::size_t percent) {
  return "Составляется PDF… " + std::to_string(percent > 100 ? 100 : percent) + "%";
}

std::string pdfEffectsPart(std::string_view first, std::string_view last, std::string_view count) {
  return "Следствия " + std::string(first) + "–" + std::string(last) + " из " + std::string(count);
}

std::string pdfNotice(std::string_view kind, std::string_view detail) {
  const std::string d(detail);
  if (kind == "failed") return "Не удалось составить PDF: " + d;
  if (kind == "saved") return "✔ PDF сохранён: " + d;
  if (kind == "refused") return "PDF не сохранён: " + d;
  if (kind == "offered") return "PDF выгружен: " + d;
  if (kind == "unopened") return "Не удалось открыть файл: " + d;
  return {};
}

}  // namespace vostrel
