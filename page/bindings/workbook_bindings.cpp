// The workbooks for the page: the cause-and-effect matrix and the device
// library, each as the texts of its sheets, with the file's name and the
// words around making and saving it. The page lays them out and hands them
// to the workbook writer; both only read the working state.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/library/device_sheet.h"
#include "core/verify/ce_workbook.h"
#include "core/verify/workbook_texts.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

JsList rowsJs(const TextRows& rows) {
  JsList out;
  for (const auto& row : rows) {
    JsList cells;
    for (const std::string& cell : row) cells.text(cell);
    out.list(cells);
  }
  return out;
}

// `site`, `revision`, `date`: the texts that head it (the site's name as the
// documents show it, revisionLine, documentDate). { sheets: [matrix's,
// formulas', legend's], title: [line…], matrix: [[text…]…], headRows,
// headColumns, formulas: [[heads…], [number, text, words, remark]…],
// legend: [[sign, meaning]…], pageHeader, pageFooter }
val ceWorkbookJs(val site, val revision, val date) {
  const CeWorkbook book =
      ceWorkbook(liveState().formulas(), liveState().devices(), {jsString(site), jsString(revision), jsString(date)});
  JsList formulas;
  JsList heads;
  for (const std::string& head : book.formulaHeads) heads.text(head);
  formulas.list(heads);
  for (const CeWorkbookFormula& f : book.formulas)
    formulas.list(JsList().number(f.number).text(f.text).text(f.words).text(f.remark));
  return JsRecord()
      .texts("sheets", book.sheets)
      .texts("title", book.title)
      .list("matrix", rowsJs(book.matrix))
      .number("headRows", book.headRows)
      .number("headColumns", book.headColumns)
      .list("formulas", formulas)
      .list("legend", rowsJs(book.legend))
      .text("pageHeader", book.pageHeader)
      .text("pageFooter", book.pageFooter)
      .toJs();
}

// { sheet, rows: [[heads…], [text…]…] }, or { toast } for an empty library.
val deviceSheetJs() {
  const auto rows = deviceSheetRows(liveState().devices());
  if (!rows) return JsRecord().text("toast", LIST_EMPTY).toJs();
  return JsRecord().text("sheet", DEVICE_SHEET_NAME).list("rows", rowsJs(*rows)).toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(workbook) {
  using namespace vostrel;
  expose("ceWorkbook", &ceWorkbookJs);
  // The workbook's file name for a site's (file-name) base, its word while
  // it is made, and how its saving ended (workbook_texts.h).
  expose("workbookFileName", +[](val base) { return workbookFileName(jsString(base)); });
  expose("workbookMaking", +[] { return std::string(WORKBOOK_MAKING); });
  expose("workbookNotice", +[](val kind, val detail) { return workbookNotice(jsString(kind), jsString(detail)); });
  expose("workbookWriterFailure",
         +[](val kind, val file) { return workbookWriterFailure(jsString(kind), jsString(file)); });
  expose("deviceSheet", &deviceSheetJs);
  expose("deviceSheetFileName", +[](val base) { return deviceSheetFileName(jsString(base)); });
  expose("deviceSheetNotice",
         +[](val kind, val detail) { return deviceSheetNotice(jsString(kind), jsString(detail)); });
}
