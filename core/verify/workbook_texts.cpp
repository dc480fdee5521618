#include "core/verify/workbook_texts.h"

#include <cstddef>

#include "core/model/utf8.h"

namespace vostrel {
namespace {

// A spreadsheet refuses a page's head of more than 255 characters, which
// it counts in UTF-16 units.
constexpr std::size_t HEADER_LIMIT = 255;

// A piece of a head: its text with every "&" doubled, and its length as
// the spreadsheet counts it.
struct HeaderPart {
  std::string text;
  std::size_t units = 0;
};

// `text` as a part of a head, of at most `limit` units: cut at a whole
// character and ended with "…" when it is longer. A broken sequence counts
// as the one character it stands for.
HeaderPart headerPart(std::string_view text, std::size_t limit) {
  HeaderPart whole;
  std::size_t fits = 0;  // bytes of `whole.text` that leave room for "…"
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = utf8Step(text, pos);
    const bool amp = text[pos] == '&';
    whole.units += amp || (step.valid && step.length == 4) ? 2 : 1;
    whole.text.append(text.substr(pos, step.length));
    if (amp) whole.text += '&';
    if (whole.units < limit) fits = whole.text.size();
    pos += step.length;
  }
  if (whole.units <= limit) return whole;
  return {whole.text.substr(0, fits) + "…", limit};
}

}  // namespace

std::string workbookDateLine(std::string_view date) { return "Дата: " + std::string(date); }

std::string workbookPageHeader(std::string_view site, std::string_view revision) {
  // "&L" and "&R" take two units each; the revision is short, the site
  // takes what is left.
  const HeaderPart right = headerPart(revision, 64);
  return "&L" + headerPart(site, HEADER_LIMIT - 4 - right.units).text + "&R" + right.text;
}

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
