// The editor and the formula list for the page: what the rows compose, the
// device lists of the rows, the list with its check, and the list's changes.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/compose/editor.h"
#include "core/compose/formula_list.h"
#include "core/model/device_code.h"
#include "core/model/well_formed.h"
#include "core/state/json_text.h"
#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;
using Json = nlohmann::ordered_json;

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

Json rowsToJson(const std::vector<EditorRow>& rows) {
  Json list = Json::array();
  for (const EditorRow& r : rows)
    list.push_back({{"op", r.op}, {"dev", r.devId}, {"act", r.act}, {"delay", r.delay}});
  return list;
}

Json piecesToJson(const std::vector<TermPiece>& pieces) {
  Json list = Json::array();
  for (const TermPiece& p : pieces) {
    if (!p.ok) {
      list.push_back({{"op", p.op}, {"ok", false}});
      continue;
    }
    list.push_back({{"op", p.op}, {"ok", true}, {"name", p.name}, {"pref", p.pref}, {"zone", p.zone},
                    {"addr", p.addr}, {"type", p.type}, {"sfx", p.sfx}});
  }
  return list;
}

// { out, status: { text, kind }, warnings: [...], breakdown: null |
//   { triggers: [piece], actions: [piece] } }
val composeFormulaJs(val rows) {
  const EditorView v = composeFormula(liveState().lists(), editorRowsFromJs(rows));
  Json out = {{"out", v.out}, {"status", {{"text", v.statusText}, {"kind", v.statusKind}}}, {"warnings", v.warnings}};
  out["breakdown"] = v.breakdown ? Json{{"triggers", piecesToJson(v.triggers)}, {"actions", piecesToJson(v.actions)}}
                                 : Json(nullptr);
  return jsonToJs(out);
}

// The entries of a row's device list: the empty choice, then every device
// in library order as "{name} · {code}", valued by its identifier.
val deviceOptionsJs() {
  std::string out = "[";
  appendTextObject(out, {{"value", ""}, {"text", "— выберите устройство —"}});
  for (const Device& d : liveState().devices()) {
    out += ',';
    appendTextObject(out, {{"value", d.get("id")}, {"text", d.get("name") + " · " + devCode(d)}});
  }
  out += ']';
  return jsonTextToJs(out);
}

// { count, items: [text…], malformed: [position…], malformedNote }: the
// list as it is drawn, with the positions of the items it marks and what the
// mark says.
val formulaListJs() {
  const auto& formulas = liveState().formulas();
  std::string out = "{\"count\":" + std::to_string(formulas.size()) + ",\"items\":";
  appendJsonStrings(out, formulas);
  out += ",\"malformed\":[";
  const std::vector<std::size_t> malformed = malformedAt(formulas);
  for (std::size_t i = 0; i < malformed.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(malformed[i]);
  }
  out += "],\"malformedNote\":";
  appendJsonString(out, MALFORMED_FORMULA);
  out += '}';
  return jsonTextToJs(out);
}

// { text, kind } of the check line.
val listIssuesJs() {
  const ListCheck check = listIssues(liveState().formulas());
  return jsonToJs(Json{{"text", check.text}, {"kind", check.kind}});
}

val addFormulasJs(val list) { return commit(addFormulas(liveState().lists(), stringsFromJs(list))); }

std::size_t indexFromJs(double i) { return i >= 0 ? static_cast<std::size_t>(i) : SIZE_MAX; }

// The outcome, with `rows` ({ triggers, actions }) when the formula was taken.
val editFormulaJs(double i) {
  FormulaTaken taken = editFormula(liveState().lists(), indexFromJs(i));
  val out = commit(std::move(taken.edit));
  out.set("rows", taken.rows ? jsonToJs(Json{{"triggers", rowsToJson(taken.rows->triggers)},
                                             {"actions", rowsToJson(taken.rows->actions)}})
                             : val::null());
  return out;
}

// { text } of the whole list, or { toast } when it is empty.
val copyAllJs() {
  val out = val::object();
  if (const auto text = copyAllText(liveState().formulas()))
    out.set("text", *text);
  else
    out.set("toast", std::string("Список пуст"));
  return out;
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(compose) {
  using namespace vostrel;
  expose("composeFormula", &composeFormulaJs);
  expose("addToList", +[](val rows) { return commit(addToList(liveState().lists(), editorRowsFromJs(rows))); });
  expose("deviceOptions", &deviceOptionsJs);
  expose("formulaList", &formulaListJs);
  expose("listIssues", &listIssuesJs);
  expose("addFormulas", &addFormulasJs);
  expose("editFormula", &editFormulaJs);
  expose("deleteFormula", +[](double i) { return commit(deleteFormula(liveState().lists(), indexFromJs(i))); });
  expose("clearFormulas", +[] { return commit(clearFormulas(liveState().lists())); });
  expose("copyAll", &copyAllJs);
}
