// The verification card for the page: the link schema, the zone link
// matrix, the comparison with a FLASH.cfg, and the object report, each as
// plain values in one crossing. All of them only read the working state.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/model/well_formed.h"
#include "core/state/json_text.h"
#include "core/verify/cfg_compare.h"
#include "core/verify/link_schema.h"
#include "core/verify/object_report.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

void appendMember(std::string& out, const char* key, std::string_view text) {
  if (out.back() != '{') out += ',';
  appendJsonString(out, key);
  out += ':';
  appendJsonString(out, text);
}

void appendKey(std::string& out, const char* key) {
  if (out.back() != '{') out += ',';
  appendJsonString(out, key);
  out += ':';
}

// { empty, items: [text…] }
val linkSchemaJs() {
  const LinkSchema s = linkSchema(liveState().formulas(), liveState().devices());
  std::string out = "{";
  appendMember(out, "empty", s.empty);
  appendKey(out, "items");
  appendJsonStrings(out, s.items);
  out += '}';
  return jsonTextToJs(out);
}

// { empty, caption, corner, mark, zones: [zone…], linked: [[column…]…],
//   malformedNote }
val zoneLinkMatrixJs() {
  const ZoneLinkMatrix m = zoneLinkMatrix(liveState().formulas());
  std::string out = "{";
  appendMember(out, "empty", m.empty);
  appendMember(out, "caption", m.caption);
  appendMember(out, "corner", m.corner);
  appendMember(out, "mark", m.mark);
  appendKey(out, "zones");
  appendJsonStrings(out, m.zones);
  appendKey(out, "linked");
  out += '[';
  for (std::size_t r = 0; r < m.linked.size(); ++r) {
    if (r) out += ',';
    out += '[';
    for (std::size_t c = 0; c < m.linked[r].size(); ++c) {
      if (c) out += ',';
      out += std::to_string(m.linked[r][c]);
    }
    out += ']';
  }
  out += ']';
  appendMember(out, "malformedNote", m.malformedNote);
  out += '}';
  return jsonTextToJs(out);
}

val toastOnly(std::string_view text) {
  std::string out = "{";
  appendMember(out, "toast", text);
  out += '}';
  return jsonTextToJs(out);
}

// `bytes`: the chosen file's content, or null when it could not be read.
// { toast, matching, onlyOurs, onlyPanel: [...], oursShown: [{ text,
// malformed }…], malformedNote, importLabel }; with a toast nothing else.
val compareCfgJs(val bytes) {
  if (bytes.isNull() || bytes.isUndefined()) return toastOnly(CFG_UNREADABLE);
  const FileBytes file(bytes);
  const CfgComparison c = compareCfg(liveState().formulas(), file.view());
  if (!c.refusal.empty()) return toastOnly(c.refusal);
  std::string out =
      "{\"toast\":\"\",\"matching\":" + std::to_string(c.matching) + ",\"onlyOurs\":" + std::to_string(c.onlyOurs);
  appendKey(out, "onlyPanel");
  appendJsonStrings(out, c.onlyPanel);
  appendKey(out, "oursShown");
  out += '[';
  for (std::size_t i = 0; i < c.oursShown.size(); ++i) {
    if (i) out += ',';
    out += "{\"text\":";
    appendJsonString(out, c.oursShown[i].text);
    out += c.oursShown[i].malformed ? ",\"malformed\":true}" : ",\"malformed\":false}";
  }
  out += ']';
  appendMember(out, "malformedNote", MALFORMED_FORMULA);
  appendMember(out, "importLabel", c.importLabel);
  out += '}';
  return jsonTextToJs(out);
}

// { title, devicesHeading, columns: [...], devices: [{ number, name, code,
// zone, type }…], formulasHeading, formulas: [{ text, words }…] }
val objectReportJs() {
  const ObjectReport r = objectReport(liveState().devices(), liveState().formulas());
  std::string out = "{";
  appendMember(out, "title", r.title);
  appendMember(out, "devicesHeading", r.devicesHeading);
  appendKey(out, "columns");
  appendJsonStrings(out, r.columns);
  appendKey(out, "devices");
  out += '[';
  for (std::size_t i = 0; i < r.devices.size(); ++i) {
    const ReportDevice& d = r.devices[i];
    if (i) out += ',';
    appendJsonObject(out,
                     std::initializer_list<std::pair<std::string_view, std::string_view>>{
                         {"number", d.number}, {"name", d.name}, {"code", d.code}, {"zone", d.zone}, {"type", d.type}});
  }
  out += ']';
  appendMember(out, "formulasHeading", r.formulasHeading);
  appendKey(out, "formulas");
  out += '[';
  for (std::size_t i = 0; i < r.formulas.size(); ++i) {
    if (i) out += ',';
    appendJsonObject(out, std::initializer_list<std::pair<std::string_view, std::string_view>>{
                              {"text", r.formulas[i].text}, {"words", r.formulas[i].words}});
  }
  out += "]}";
  return jsonTextToJs(out);
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(verify) {
  using namespace vostrel;
  expose("linkSchema", &linkSchemaJs);
  expose("zoneLinkMatrix", &zoneLinkMatrixJs);
  expose("compareCfg", &compareCfgJs);
  expose("objectReport", &objectReportJs);
}
