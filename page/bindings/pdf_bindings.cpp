// The PDF documents for the page: the report's summary, and the texts
// around every document (file names, the lines each page carries, the word
// while one is made, how its saving went). The documents' own content comes
// from the verification card's bindings, as the screen and printing take it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

#include "core/verify/pdf_texts.h"
#include "core/verify/report_summary.h"
#include "core/verify/workbook_texts.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

JsRecord tableJs(const SummaryTable& t) {
  JsList rows;
  for (const auto& row : t.rows) {
    JsList cells;
    for (const std::string& c : row) cells.text(c);
    rows.list(cells);
  }
  return JsRecord().text("heading", t.heading).texts("columns", t.columns).list("rows", rows);
}

// { heading, devices: { heading, columns, rows }, formulas: {…}, malformed,
//   design, findings: [text…] }
val reportSummaryJs() {
  const ReportSummary s = reportSummary(liveState().devices(), liveState().formulas());
  return JsRecord()
      .text("heading", s.heading)
      .record("devices", tableJs(s.devices))
      .record("formulas", tableJs(s.formulas))
      .text("malformed", s.malformed)
      .text("design", s.design)
      .texts("findings", s.findings)
      .toJs();
}

// Whole numbers from the page: anything else counts as 0.
std::size_t count(const val& v) {
  const double d = v.isNumber() ? v.as<double>() : 0;
  return d >= 1 && d < 1e15 ? static_cast<std::size_t>(d) : 0;
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(pdf) {
  using namespace vostrel;
  expose("reportSummary", &reportSummaryJs);
  // For a site's (file-name) base: { fileNames: { report, tests, ce },
  // ceTitle, pageLine: "стр. {n} из {N}", effectsPart: "Следствия
  // {first}–{last} из {count}", checkedBy, openQuestion, formulaColumns:
  // the report's formula table's heads }; the writer fills in the markers.
  expose("pdfTexts", +[](val base) {
    const std::string b = jsString(base);
    JsList formulaColumns;
    for (std::size_t i = 0; i < 3; ++i) formulaColumns.text(WORKBOOK_FORMULA_HEADS[i]);
    return JsRecord()
        .record("fileNames", JsRecord()
                                 .text("report", pdfFileName("report", b))
                                 .text("tests", pdfFileName("tests", b))
                                 .text("ce", pdfFileName("ce", b)))
        .text("ceTitle", PDF_CE_TITLE)
        .text("pageLine", pdfPageLine("{n}", "{N}"))
        .text("effectsPart", pdfEffectsPart("{first}", "{last}", "{count}"))
        .list("formulaColumns", formulaColumns)
        .text("checkedBy", PDF_CHECKED_BY)
        .text("openQuestion", PDF_OPEN_QUESTION)
        .toJs();
  });
  expose("pdfProgress", +[](val percent) { return pdfProgress(count(percent)); });
  expose("pdfNotice", +[](val kind, val detail) { return pdfNotice(jsString(kind), jsString(detail)); });
}
