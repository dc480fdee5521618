// The device library card for the page: the list's rows and lines, the form,
// the range, deleting and clearing, and the device list file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "core/library/device_form.h"
#include "core/library/device_json.h"
#include "core/library/device_list_view.h"
#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// { name, ppkp, shs, zone, addr, type, any } as the page reads the fields.
FormFields formFromJs(const val& f) {
  FormFields out;
  out.name = jsString(f["name"]);
  out.ppkp = jsString(f["ppkp"]);
  out.shs = jsString(f["shs"]);
  out.zone = jsString(f["zone"]);
  out.addr = jsString(f["addr"]);
  out.type = jsString(f["type"]);
  out.any = f["any"].as<bool>();
  return out;
}

std::optional<std::string> idFromJs(const val& v) {
  if (v.isNull() || v.isUndefined()) return std::nullopt;
  return jsString(v);
}

// The rows of the library as it is now, made once per state version.
const std::vector<DeviceRow>& currentRows() {
  static std::uint64_t version = 0;
  static std::vector<DeviceRow> rows;
  if (version != liveState().version() || version == 0) {
    rows = deviceRows(liveState().devices());
    version = liveState().version();
  }
  return rows;
}

// [{ id, name, code, zone, color, typeText, zoneText, label }, …] in library
// order.
val deviceRowsJs() {
  JsList out;
  for (const DeviceRow& r : currentRows())
    out.record(JsRecord()
                   .text("id", r.id)
                   .text("name", r.name)
                   .text("code", r.code)
                   .text("zone", r.zone)
                   .text("color", r.color)
                   .text("typeText", r.typeText)
                   .text("zoneText", r.zoneText)
                   .text("label", r.label));
  return out.toJs();
}

// The lines of the list for the rows that matched (their indices, ascending):
// [{ header: text } | { row: index } | { empty: text }, …].
val deviceListLinesJs(val matched, bool group) {
  const std::vector<DeviceRow>& rows = currentRows();
  std::vector<std::size_t> picked;
  for (double i : emscripten::convertJSArrayToNumberVector<double>(matched))
    if (i >= 0 && i < static_cast<double>(rows.size())) picked.push_back(static_cast<std::size_t>(i));
  JsList out;
  for (const ListLine& l : deviceListLines(rows, picked, group)) {
    if (l.kind == ListLine::header)
      out.record(JsRecord().text("header", l.text));
    else if (l.kind == ListLine::empty)
      out.record(JsRecord().text("empty", l.text));
    else
      out.record(JsRecord().number("row", l.row));
  }
  return out.toJs();
}

val addOrUpdateDeviceJs(val form, val editId) {
  DeviceSaved s = addOrUpdateDevice(liveState().lists(), formFromJs(form), idFromJs(editId));
  JsRecord out = commitRecord(std::move(s.edit));
  out.boolean("saved", s.saved).boolean("endEdit", s.endEdit);
  if (s.nextAddr)
    out.text("nextAddr", *s.nextAddr);
  else
    out.null("nextAddr");
  return out.toJs();
}

val makeRangeJs(val form, val prefix, val from, val to) {
  return commit(makeRange(liveState().lists(), formFromJs(form), jsString(prefix), jsString(from), jsString(to)));
}

val deviceRecordJs(val id) {
  const auto d = deviceById(liveState().lists(), jsString(id));
  return d ? deviceRecord(*d).toJs() : val::null();
}

// { text, name } of the file to offer, or { toast } for an empty library.
val exportDevicesJs() {
  if (const auto text = exportDevices(liveState().devices()))
    return JsRecord().text("text", *text).text("name", DEVICE_FILE_NAME).toJs();
  return JsRecord().text("toast", "Список пуст").toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(library) {
  using namespace vostrel;
  expose("deviceRows", &deviceRowsJs);
  expose("deviceListLines", &deviceListLinesJs);
  expose("codePreview", +[](val form) { return codePreview(formFromJs(form)); });
  expose("addOrUpdateDevice", &addOrUpdateDeviceJs);
  expose("makeRange", &makeRangeJs);
  expose("delDevice", +[](val id) { return commit(delDevice(liveState().lists(), jsString(id))); });
  expose("clearDevices", +[] { return commit(clearDevices(liveState().lists())); });
  expose("deviceRecord", &deviceRecordJs);
  expose("exportDevices", &exportDevicesJs);
  // The file's bytes (a Uint8Array), or a text.
  expose("importDevices",
         +[](val bytes) { return commit(importDevices(liveState().lists(), FileBytes(bytes).view())); });
}
