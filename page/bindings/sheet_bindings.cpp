// A device schedule from a spreadsheet for the page: which reader a file
// goes to, the text of a CSV, the sheet to read, then the rows read, the
// preview against the library as it is, and "Добавить". The rows last read
// are kept here until the preview closes, so that its table draws any
// stretch of them and "Добавить" takes them without their crossing again.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/library/sheet_file.h"
#include "core/library/sheet_import.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

struct Pending {
  std::vector<SheetRow> rows;
  SheetPreview preview;
};
std::optional<Pending>& pending() {
  static std::optional<Pending> p;
  return p;
}

// { format: "workbook" | "text" } or { refusal } for a file that is no table.
val sheetFileJs(val bytes) {
  const SheetFile f = sheetFile(FileBytes(bytes).view());
  if (!f.format) return JsRecord().text("refusal", sheetReadFailure(f.reason)).toJs();
  return JsRecord().text("format", *f.format == SheetFormat::workbook ? "workbook" : "text").toJs();
}

// The cells, as JSON text ([[cell, …], …]): { rows } the number of rows kept
// for the preview, or { refusal }.
val readSheetJs(const std::string& cellsJson) {
  SheetRead r = readSheet(std::string_view(cellsJson));
  if (!r.refusal.empty()) {
    pending().reset();
    return JsRecord().text("refusal", r.refusal).toJs();
  }
  pending() = Pending{std::move(r.rows), {}};
  return JsRecord().number("rows", pending()->rows.size()).toJs();
}

// The preview against the library as it is now: { counts, apply, add,
// rows }; null when no schedule is kept.
val sheetPreviewJs() {
  if (!pending()) return val::null();
  Pending& p = *pending();
  p.preview = previewSheet(p.rows, liveLibrary().codes());
  return JsRecord()
      .text("counts", sheetCountsLine(p.preview))
      .text("apply", sheetApplyButton(p.preview))
      .number("add", p.preview.add)
      .number("rows", p.rows.size())
      .toJs();
}

// Rows start…end-1 of the last preview: [{ number, name, code, status,
// kind }, …].
val sheetPreviewRowsJs(double start, double end) {
  JsList out;
  if (!pending()) return out.toJs();
  const Pending& p = *pending();
  const std::size_t n = std::min(p.rows.size(), p.preview.statuses.size());
  const auto at = [n](double v) { return v <= 0 ? std::size_t{0} : std::min(n, static_cast<std::size_t>(v)); };
  for (std::size_t i = at(start); i < at(end); ++i) {
    const SheetRow& row = p.rows[i];
    out.record(JsRecord()
                   .number("number", row.number)
                   .text("name", row.name)
                   .text("code", row.code)
                   .text("status", sheetStatusText(row, p.preview.statuses[i]))
                   .text("kind", sheetStatusClass(p.preview.statuses[i])));
  }
  return out.toJs();
}

val importSheetJs() {
  if (!pending()) return commit(refuse("Импортировано: 0"));
  Edit e = importSheet(liveState().lists(), pending()->rows, liveLibrary().codes());
  pending().reset();
  return commit(std::move(e));
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(sheet) {
  using namespace vostrel;
  expose("sheetFile", &sheetFileJs);
  // The bytes of a CSV (a Uint8Array) as its text.
  expose(
      "sheetText", +[](val bytes) { return sheetText(FileBytes(bytes).view()); });
  expose(
      "sheetChoice", +[](val names) { return static_cast<double>(sheetChoice(textsFromJs(names))); });
  expose(
      "sheetReadingLine", +[](std::string name) { return sheetReadingLine(name); });
  expose(
      "sheetReaderFailure", +[](std::string kind, std::string file) { return sheetReaderFailure(kind, file); });
  expose(
      "sheetReadFailure", +[](std::string reason) { return sheetReadFailure(reason); });
  expose("readSheet", &readSheetJs);
  expose("sheetPreview", &sheetPreviewJs);
  expose("sheetPreviewRows", &sheetPreviewRowsJs);
  expose("importSheet", &importSheetJs);
  expose(
      "closeSheet", +[] { pending().reset(); });
}
