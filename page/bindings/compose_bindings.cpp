// The editor and the formula list for the page: what the rows compose, the
// device lists of the rows, the list with its check, and the list's changes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/compose/editor.h"
#include "core/compose/formula_list.h"
#include "core/model/delay_limit.h"
#include "core/model/describe_formula.h"
#include "core/model/device_code.h"
#include "core/model/well_formed.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

std::vector<EditorRow> rowsFromJs(const val& list) {
  std::vector<EditorRow> rows;
  if (list.isUndefined() || list.isNull()) return rows;
  const unsigned n = list["length"].as<unsigned>();
  for (unsigned i = 0; i < n; ++i) {
    const val r = list[i];
    EditorRow row;
    row.op = jsString(r["op"]);
    row.devId = jsString(r["dev"]);
    if (!r["act"].isUndefined()) row.act = jsString(r["act"]);
    if (!r["delay"].isUndefined()) row.delay = jsString(r["delay"]);
    rows.push_back(std::move(row));
  }
  return rows;
}

// { triggers: [{ op, dev, act, delay }], actions: [...] } as the rows show.
EditorRows editorRowsFromJs(const val& rows) { return {rowsFromJs(rows["triggers"]), rowsFromJs(rows["actions"])}; }

JsList rowsList(const std::vector<EditorRow>& rows) {
  JsList list;
  for (const EditorRow& r : rows)
    list.record(JsRecord().text("op", r.op).text("dev", r.devId).text("act", r.act).text("delay", r.delay));
  return list;
}

// { triggers: [row], actions: [row] }
JsRecord editorRowsRecord(const EditorRows& rows) {
  return JsRecord().list("triggers", rowsList(rows.triggers)).list("actions", rowsList(rows.actions));
}

JsList piecesList(const std::vector<TermPiece>& pieces) {
  JsList list;
  for (const TermPiece& p : pieces) {
    JsRecord piece;
    piece.text("op", p.op).boolean("ok", p.ok);
    if (!p.ok) piece.text("name", UNCHOSEN_TERM);
    if (p.ok)
      piece.text("name", p.name).text("pref", p.pref).text("zone", p.zone).text("addr", p.addr).text("type", p.type)
          .text("sfx", p.sfx);
    list.record(piece);
  }
  return list;
}

const ListMarks& currentMarks();

// { out, status: { text, kind }, warnings: [...], breakdown: null |
//   { triggers: [piece], actions: [piece] } }
val composeFormulaJs(val rows) {
  const EditorView v =
      composeFormula(liveState().lists(), editorRowsFromJs(rows), &liveLibrary().ids(), &currentMarks().keys);
  JsRecord out;
  out.text("out", v.out)
      .boolean("ready", v.ready)
      .record("status", JsRecord().text("text", v.statusText).text("kind", v.statusKind))
      .texts("warnings", v.warnings);
  if (v.breakdown)
    out.record("breakdown", JsRecord().list("triggers", piecesList(v.triggers)).list("actions", piecesList(v.actions)));
  else
    out.null("breakdown");
  return out.toJs();
}

// A device's entry in a row's device list: "{name} · {code}", valued by its
// identifier.
JsRecord optionRecord(const Device& d) {
  JsRecord r;
  r.text("value", d.get("id")).text("text", d.get("name") + " · " + devCode(d));
  return r;
}

JsRecord noChoice() {
  JsRecord r;
  r.text("value", "").text("text", NO_DEVICE_OPTION);
  return r;
}

// The entries of a row's device list: the empty choice, then every device
// in library order.
val deviceOptionsJs() {
  JsList out;
  out.record(noChoice());
  for (const Device& d : liveState().devices()) out.record(optionRecord(d));
  return out.toJs();
}

// The empty entry, then the entries of the devices with the given
// identifiers that the library has, in library order: a device list before
// the user opens it (the chosen device alone), or narrowed by its filter.
val deviceOptionsOfJs(val ids) {
  const std::vector<Device>& library = liveState().devices();
  JsList out;
  out.record(noChoice());
  for (std::size_t i : positionsOf(liveLibrary().ids(), textsFromJs(ids))) out.record(optionRecord(library[i]));
  return out.toJs();
}

JsList positions(const std::vector<std::size_t>& at) {
  JsList list;
  for (std::size_t i : at) list.number(i);
  return list;
}

// The list's marks, found once per version of the list, from the marks of
// the list they were found for (kept, as a shared copy, for that): a change
// in one place reads only what it changed.
const ListMarks& currentMarks() {
  static std::uint64_t version = ~std::uint64_t{0};
  static std::optional<SharedList<SharedText>> marked;
  static ListMarks marks;
  const WorkingState& state = liveState();
  if (version != state.formulasVersion()) {
    const SharedList<SharedText>& now = state.lists().formulas;
    static const std::vector<SharedText> none;
    marks = listMarksAfter(marked ? marked->get() : none, marks, now);
    marked = now;
    version = state.formulasVersion();
  }
  return marks;
}

// { count, dup, conflict, bad: [position…], malformedNote }: the list as it
// is drawn, with the positions of the items each mark takes and what the
// malformed mark says. The items themselves come by `formulaItems`, for
// those on screen.
val formulaListJs() {
  const ListMarks& marks = currentMarks();
  return JsRecord()
      .number("count", liveState().lists().formulas.size())
      .list("dup", positions(marks.dup))
      .list("conflict", positions(marks.conflict))
      .list("bad", positions(marks.bad))
      .text("malformedNote", MALFORMED_FORMULA)
      .toJs();
}

// { texts, readings } of the formulas start…end-1, for the items drawn: each
// text and its reading in words (a later copy's telling which formula it
// repeats), the names of the devices these formulas name alone looked up.
val formulaItemsJs(double start, double end) {
  const WorkingState& state = liveState();
  const std::vector<SharedText>& formulas = state.lists().formulas;
  const std::size_t to = end > 0 ? std::min(formulas.size(), static_cast<std::size_t>(end)) : 0;
  const std::size_t from = start > 0 ? std::min(to, static_cast<std::size_t>(start)) : 0;
  std::vector<std::string> shown;
  shown.reserve(to - from);
  for (std::size_t i = from; i < to; ++i) shown.push_back(formulas[i].str());
  // The names looked up so far for this library version.
  static ForLibrary<DeviceNames> known;
  DeviceNames& names = known.get([](const std::vector<Device>&) { return DeviceNames(std::vector<Device>{}); });
  names.lookUp(state.devices(), shown, &liveLibrary().codes());
  std::vector<std::string> readings;
  readings.reserve(to - from);
  const ListMarks& marks = currentMarks();
  for (std::size_t i = from; i < to; ++i) {
    std::string reading = describeFormula(shown[i - from], names);
    const std::optional<std::size_t> first = copyOf(marks, i);
    readings.push_back(first ? withCopyNote(std::move(reading), *first) : std::move(reading));
  }
  return JsRecord().texts("texts", shown).texts("readings", readings).toJs();
}

// { text, kind } of the check line.
val listIssuesJs() {
  const ListCheck check = listCheck(liveState().lists().formulas.size(), currentMarks());
  return JsRecord().text("text", check.text).text("kind", check.kind).toJs();
}

val addFormulasJs(val list) { return commit(addFormulas(liveState().lists(), textsFromJs(list))); }

std::size_t indexFromJs(double i) { return i >= 0 ? static_cast<std::size_t>(i) : SIZE_MAX; }

// The outcome, with `rows` ({ triggers, actions }) when the formula was taken.
val editFormulaJs(double i) {
  FormulaTaken taken = editFormula(liveState().lists(), indexFromJs(i));
  JsRecord out = commitRecord(std::move(taken.edit));
  if (taken.rows)
    out.record("rows", editorRowsRecord(*taken.rows));
  else
    out.null("rows");
  return out.toJs();
}

// { text } of the whole list, or { toast } when it is empty. The text of a
// site's list is hundreds of kilobytes: it crosses as it stands, decoded
// once, rather than written into JSON and read back.
val copyAllJs() {
  if (const auto text = copyAllText(liveState().lists().formulas))
    return JsRecord().value("text", textToJs(*text)).toJs();
  return JsRecord().text("toast", LIST_EMPTY).toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(compose) {
  using namespace vostrel;
  expose("composeFormula", &composeFormulaJs);
  // Copying the composed formula: { text }, or { toast } while it is not
  // ready.
  expose("copyFormula", +[](val rows) {
    const EditorView v = composeFormula(liveState().lists(), editorRowsFromJs(rows), &liveLibrary().ids());
    return v.ready ? JsRecord().text("text", v.out).toJs() : JsRecord().text("toast", FORMULA_NOT_READY).toJs();
  });
  // A delay's greatest number of seconds.
  expose("delayLimit", +[] { return DELAY_LIMIT; });
  expose("addToList", +[](val rows) { return commit(addToList(liveState().lists(), editorRowsFromJs(rows), &liveLibrary().ids())); });
  expose("deviceOptions", &deviceOptionsJs);
  expose("deviceOptionsOf", &deviceOptionsOfJs);
  expose("formulaList", &formulaListJs);
  expose("formulaItems", &formulaItemsJs);
  expose("listIssues", &listIssuesJs);
  expose("addFormulas", &addFormulasJs);
  expose("editFormula", &editFormulaJs);
  expose("deleteFormula", +[](double i) { return commit(deleteFormula(liveState().lists(), indexFromJs(i))); });
  expose("clearFormulas", +[] { return commit(clearFormulas(liveState().lists())); });
  expose("clearFormulasQuestion", &clearFormulasQuestion);
  expose("moreFoundNote", +[](double more) { return moreFoundNote(static_cast<std::size_t>(more)); });
  expose("copyAll", &copyAllJs);
}
