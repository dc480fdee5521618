#include "core/verify/workbook_texts.h"

namespace vostrel {

std::string workbookFileName(std::string_view siteFileBase) {
  return std::string(siteFileBase) + " — матрица.xlsx";
}

std::string workbookNotice(std::string_view kind, std::string_view detail) {
  const std::string d(detail);
  if (kind == "failed") return "Не удалось составить книгу Excel: " + d;
  if (kind == "saved") return "✔ Матрица сохранена: " + d;
  if (kind == "refused") return "Матрица не сохранена: " + d;
  if (kind == "offered") return "Матрица выгружена: " + d;
  return {};
}

}  // namespace vostrel
