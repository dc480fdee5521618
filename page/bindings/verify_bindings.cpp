// The verification card for the page: the link schema, the zone link
// matrix, the comparison with a FLASH.cfg, and the object report, each as
// plain values in one crossing (the schema's items a window at a time). All
// of them only read the working state.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/model/describe_formula.h"
#include "core/model/well_formed.h"
#include "core/verify/cause_effect.h"
#include "core/verify/cfg_compare.h"
#include "core/verify/design_checks.h"
#include "core/verify/link_schema.h"
#include "core/verify/object_report.h"
#include "core/verify/test_sheet.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"
#include "core/compose/formula_list.h"

namespace vostrel {
namespace {

using emscripten::val;

// The schema the output area shows: the list and the names as they stood
// when its button was pressed. Its items are told as they come into view.
std::optional<SchemaSnapshot>& shownSchema() {
  static std::optional<SchemaSnapshot> schema;
  return schema;
}

// { empty, count }; the items follow from linkSchemaItems.
val linkSchemaJs() {
  const SchemaSnapshot& s = shownSchema().emplace(liveState().formulaTexts(), liveDeviceNames());
  return JsRecord().text("empty", s.empty()).number("count", s.size()).toJs();
}

// [text…] of the items start…end-1 of the schema last taken.
val linkSchemaItemsJs(double start, double end) {
  const auto& s = shownSchema();
  if (!s || !(end > start) || !(start >= 0)) return textsToJs(std::vector<std::string>{});
  const auto to = static_cast<std::size_t>(std::min(end, static_cast<double>(s->size())));
  return textsToJs(s->items(static_cast<std::size_t>(start), to));
}

// { empty, caption, corner, mark, zones: [zone…], linked: [[column…]…],
//   malformedNote }
val zoneLinkMatrixJs() {
  const ZoneLinkMatrix m = zoneLinkMatrix(liveState().formulas());
  JsList linked;
  for (const auto& row : m.linked) {
    JsList columns;
    for (std::size_t c : row) columns.number(c);
    linked.list(columns);
  }
  return JsRecord()
      .text("empty", m.empty)
      .text("caption", m.caption)
      .text("corner", m.corner)
      .text("mark", m.mark)
      .texts("zones", m.zones)
      .list("linked", linked)
      .text("malformedNote", m.malformedNote)
      .toJs();
}

val toastOnly(std::string_view text) { return JsRecord().text("toast", text).toJs(); }

// The formulas the last comparison found only in the other's list, kept for
// its import button (`importCompared`).
std::vector<std::string>& lastCompared() {
  static std::vector<std::string> kept;
  return kept;
}

val comparisonJs(const CfgComparison& c) {
  lastCompared() = c.onlyPanel;
  JsList oursShown;
  for (const auto& shown : c.oursShown)
    oursShown.record(JsRecord().text("text", shown.text).boolean("malformed", shown.malformed));
  return JsRecord()
      .text("toast", "")
      .number("matching", c.matching)
      .number("onlyOurs", c.onlyOurs)
      .number("onlyTheirs", c.onlyPanel.size())
      .list("oursShown", oursShown)
      .text("malformedNote", MALFORMED_FORMULA)
      .text("importLabel", c.importLabel)
      .text("matchingLabel", MATCHING_LABEL)
      .text("onlyOursLabel", ONLY_OURS_LABEL)
      .text("onlyTheirsLabel", c.onlyTheirsLabel)
      .text("oursHead", c.oursHead)
      .toJs();
}

// `bytes`: the chosen file's content, or null when it could not be read.
// { toast, matching, onlyOurs, onlyTheirs, oursShown: [{ text,
// malformed }…], malformedNote, importLabel }; with a toast nothing else.
val compareCfgJs(val bytes) {
  if (bytes.isNull() || bytes.isUndefined()) return toastOnly(CFG_UNREADABLE);
  const FileBytes file(bytes);
  const CfgComparison c = compareCfg(liveState().formulas(), file.view());
  if (!c.refusal.empty()) return toastOnly(c.refusal);
  return comparisonJs(c);
}

// `theirs`: a control's formulas as read from data.db, `deviceCodes` the
// DeviceUC texts of its devices. The same values as compareCfg, never with a
// toast.
val compareFormulasJs(val theirs, val deviceCodes) {
  return comparisonJs(compareFormulas(liveState().formulas(), textsFromJs(theirs), textsFromJs(deviceCodes)));
}

JsList headsJs(const std::vector<CeHead>& heads) {
  JsList out;
  for (const CeHead& h : heads) out.record(JsRecord().text("code", h.code).text("name", h.name));
  return out;
}

// { empty, corner, causes: [{ code, name }…], effects: [...], cells:
// [[row, column, text]…], malformedNote }
val ceMatrixJs() {
  const CeMatrix m = ceMatrix(liveState().formulas(), liveState().devices());
  JsList cells;
  for (const CeCell& c : m.cells) cells.list(JsList().number(c.cause).number(c.effect).text(c.text));
  return JsRecord()
      .text("empty", m.empty)
      .text("corner", m.corner)
      .list("causes", headsJs(m.causes))
      .list("effects", headsJs(m.effects))
      .list("cells", cells)
      .text("malformedNote", m.malformedNote)
      .toJs();
}

// ---- the test sheet ----------------------------------------------------------

JsList sheetTermsJs(const std::vector<SheetTerm>& terms) {
  JsList out;
  for (const SheetTerm& t : terms) out.list(JsList().text(t.name).text(t.code));
  return out;
}

// { empty, title, causeLabel, columns, signers, signFields, malformedNote,
//   rows, pages, question, tables: [{ heading, cause: [[name, code]…],
//   effects: [[name, code, action, delay, condition, formulas]…] }…] }
val testSheetJs() {
  const TestSheet s = testSheet(liveState().formulas(), liveState().devices());
  JsList tables;
  for (const SheetTable& t : s.tables) {
    JsList effects;
    for (const SheetEffect& e : t.effects)
      effects.list(JsList().text(e.name).text(e.code).text(e.action).text(e.delay).text(e.condition).text(e.formulas));
    tables.record(JsRecord().text("heading", t.heading).list("cause", sheetTermsJs(t.cause)).list("effects", effects));
  }
  return JsRecord()
      .text("empty", s.empty)
      .text("title", s.title)
      .text("causeLabel", s.causeLabel)
      .texts("columns", s.columns)
      .texts("signers", s.signers)
      .texts("signFields", s.signFields)
      .text("malformedNote", s.malformedNote)
      .number("rows", s.rows)
      .number("pages", s.pages)
      .text("question", s.question)
      .list("tables", tables)
      .toJs();
}

// { heading, clean, findings: [{ kind, text, formula, device }…] }, formula
// and device a place from 0, or -1.
val designChecksJs() {
  const DesignReport r = designChecks(liveState().formulas(), liveState().devices());
  JsList findings;
  for (const DesignFinding& f : r.findings)
    findings.record(JsRecord()
                        .text("kind", f.kind)
                        .text("text", f.text)
                        .number("formula", f.formula ? static_cast<long long>(*f.formula) : -1LL)
                        .number("device", f.device ? static_cast<long long>(*f.device) : -1LL));
  return JsRecord().text("heading", r.heading).boolean("clean", r.clean).list("findings", findings).toJs();
}

// { title, devicesHeading, columns: [...], devices: [{ number, name, code,
// zone, type }…], formulasHeading, formulas: [{ text, words }…] }
val objectReportJs() {
  const ObjectReport r = objectReport(liveState().devices(), liveState().formulas());
  JsList devices;
  for (const ReportDevice& d : r.devices)
    devices.record(JsRecord()
                       .text("number", d.number)
                       .text("name", d.name)
                       .text("code", d.code)
                       .text("zone", d.zone)
                       .text("type", d.type));
  JsList formulas;
  for (const auto& f : r.formulas) formulas.record(JsRecord().text("text", f.text).text("words", f.words));
  return JsRecord()
      .text("title", r.title)
      .text("devicesHeading", r.devicesHeading)
      .texts("columns", r.columns)
      .list("devices", devices)
      .text("formulasHeading", r.formulasHeading)
      .list("formulas", formulas)
      .toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(verify) {
  using namespace vostrel;
  expose("linkSchema", &linkSchemaJs);
  expose("linkSchemaItems", &linkSchemaItemsJs);
  expose("zoneLinkMatrix", &zoneLinkMatrixJs);
  expose("compareCfg", &compareCfgJs);
  expose("objectReport", &objectReportJs);
  expose("compareFormulas", &compareFormulasJs);
  expose("reportSiteLine", +[](val name, val date) { return reportSiteLine(jsString(name), jsString(date)); });
  // The comparison's import button: the formulas the last comparison found
  // only in the other's list, merged into ours (a second press adds nothing
  // new).
  expose("importCompared", +[] { return commit(addFormulas(liveState().lists(), lastCompared())); });
  expose("ceMatrix", &ceMatrixJs);
  expose("testSheet", &testSheetJs);
  expose("designChecks", &designChecksJs);
}
