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

std::string workbookWriterFailure(std::string_view kind, std::string_view file) {
  const std::string f(file);
  if (kind == "missing") return "в файле " + f + " нет модуля записи";
  return "не загружен модуль записи " + f;
}

}  // namespace vostrel
