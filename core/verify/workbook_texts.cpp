#include "core/verify/workbook_texts.h"

#include <cstddef>

#include "core/model/utf8.h"

namespace vostrel {
namespace {

// A spreadsheet refuses a page's head of more than 255 characters and a
// cell of more than 32,767, which it counts in UTF-16 units.
constexpr std::size_t HEADER_LIMIT = 255;
constexpr std::size_t CELL_LIMIT = 32767;

// The characters a workbook's XML cannot carry: the controls but tab, line
// feed and carriage return, and U+FFFE and U+FFFF.
bool unwritable(std::string_view ch) {
  if (ch.size() == 1)
    return static_cast<unsigned char>(ch[0]) < 0x20 && ch[0] != '\t' && ch[0] != '\n' && ch[0] != '\r';
  return ch == "\xEF\xBF\xBE" || ch == "\xEF\xBF\xBF";
}

// A text as a workbook holds it, and its length as the spreadsheet counts
// it.
struct Fitted {
  std::string text;
  std::size_t units = 0;
};

// `text` without what a workbook cannot carry, each "&" doubled where
// `doubleAmp` (a page's head takes "&" as its code sign), of at most
// `limit` units: cut at a whole character and ended with "…" when it is
// longer. A broken sequence counts as the one character it stands for.
Fitted fitted(std::string_view text, std::size_t limit, bool doubleAmp) {
  Fitted whole;
  std::size_t fits = 0;  // bytes of `whole.text` that leave room for "…"
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = utf8Step(text, pos);
    const std::string_view ch = text.substr(pos, step.length);
    pos += step.length;
    if (unwritable(ch)) continue;
    const bool amp = doubleAmp && ch == "&";
    whole.units += amp || (step.valid && step.length == 4) ? 2 : 1;
    whole.text.append(ch);
    if (amp) whole.text += '&';
    if (whole.units < limit) fits = whole.text.size();
  }
  if (whole.units <= limit) return whole;
  return {whole.text.substr(0, fits) + "…", limit};
}

}  // namespace

std::string workbookCell(std::string_view text) { return fitted(text, CELL_LIMIT, false).text; }

std::string workbookDateLine(std::string_view date) { return "Дата: " + std::string(date); }

std::string workbookPageHeader(std::string_view site, std::string_view revision) {
  // "&L" and "&R" take two units each; the revision is short, the site
  // takes what is left.
  const Fitted right = fitted(revision, 64, true);
  return "&L" + fitted(site, HEADER_LIMIT - 4 - right.units, true).text + "&R" + right.text;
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
