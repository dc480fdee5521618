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

#include "core/model/well_formed.h"
#include "core/verify/cfg_compare.h"
#include "core/verify/link_schema.h"
#include "core/verify/object_report.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"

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
  const SchemaSnapshot& s = shownSchema().emplace(liveState().formulas(), liveState().devices());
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

// `bytes`: the chosen file's content, or null when it could not be read.
// { toast, matching, onlyOurs, onlyPanel: [...], oursShown: [{ text,
// malformed }…], malformedNote, importLabel }; with a toast nothing else.
val compareCfgJs(val bytes) {
  if (bytes.isNull() || bytes.isUndefined()) return toastOnly(CFG_UNREADABLE);
  const FileBytes file(bytes);
  const CfgComparison c = compareCfg(liveState().formulas(), file.view());
  if (!c.refusal.empty()) return toastOnly(c.refusal);
  JsList oursShown;
  for (const auto& shown : c.oursShown)
    oursShown.record(JsRecord().text("text", shown.text).boolean("malformed", shown.malformed));
  return JsRecord()
      .text("toast", "")
      .number("matching", c.matching)
      .number("onlyOurs", c.onlyOurs)
      .texts("onlyPanel", c.onlyPanel)
      .list("oursShown", oursShown)
      .text("malformedNote", MALFORMED_FORMULA)
      .text("importLabel", c.importLabel)
      .toJs();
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
}
