// The device library card for the page: the list's rows and lines, the form,
// the range, deleting and clearing, and the device list file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>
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

JsRecord rowRecord(const DeviceRow& r) {
  JsRecord out;
  out.text("id", r.id)
      .text("name", r.name)
      .text("code", r.code)
      .text("zone", r.zone)
      .text("color", r.color)
      .text("typeText", r.typeText)
      .text("zoneText", r.zoneText)
      .text("label", r.label);
  return out;
}

// The rows at the given indices, in their order: [{ id, name, code, zone,
// color, typeText, zoneText, label }, …]; an index outside the library
// gives none.
val deviceRowsAtJs(val indices) {
  const std::vector<Device>& devices = liveState().devices();
  JsList out;
  for (double i : emscripten::convertJSArrayToNumberVector<double>(indices))
    if (i >= 0 && i < static_cast<double>(devices.size()))
      out.record(rowRecord(deviceRow(devices[static_cast<std::size_t>(i)])));
  return out.toJs();
}

// The lines of the list for the rows that matched (their indices,
// ascending; null for every row): [index | { header: text } | { empty: text },
// …], a row's line being its index alone.
val deviceListLinesJs(val matched, bool group) {
  const std::vector<Device>& devices = liveState().devices();
  std::vector<std::size_t> picked;
  if (matched.isNull() || matched.isUndefined()) {
    picked.resize(devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) picked[i] = i;
  } else {
    for (double i : emscripten::convertJSArrayToNumberVector<double>(matched))
      if (i >= 0 && i < static_cast<double>(devices.size())) picked.push_back(static_cast<std::size_t>(i));
  }
  JsList out;
  for (const ListLine& l : deviceListLines(devices, picked, group)) {
    if (l.kind == ListLine::header)
      out.record(JsRecord().text("header", l.text));
    else if (l.kind == ListLine::empty)
      out.record(JsRecord().text("empty", l.text));
    else
      out.number(l.row);
  }
  return out.toJs();
}

val addOrUpdateDeviceJs(val form, val editId) {
  DeviceSaved s = addOrUpdateDevice(liveState().lists(), formFromJs(form), idFromJs(editId), &liveLibrary().codes());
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
  return JsRecord().text("toast", LIST_EMPTY).toJs();
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(library) {
  using namespace vostrel;
  expose("deviceCount", +[] { return static_cast<double>(liveState().devices().size()); });
  expose("deviceRowsAt", &deviceRowsAtJs);
  expose("deviceListLines", &deviceListLinesJs);
  expose("codePreview", +[](val form) { return codePreview(formFromJs(form)); });
  expose("addOrUpdateDevice", &addOrUpdateDeviceJs);
  expose("makeRange", &makeRangeJs);
  expose("delDevice", +[](val id) { return commit(delDevice(liveState().lists(), jsString(id), &liveLibrary().ids())); });
  expose("clearDevices", +[] { return commit(clearDevices(liveState().lists())); });
  expose("clearDevicesQuestion", &clearDevicesQuestion);
  expose("deviceRecord", &deviceRecordJs);
  // The form's button while adding, or while editing a device.
  expose("deviceButtonText", +[](bool editing) { return std::string(editing ? SAVE_DEVICE_BUTTON : ADD_DEVICE_BUTTON); });
  expose("exportDevices", &exportDevicesJs);
  // The file's bytes (a Uint8Array), or a text.
  expose("importDevices",
         +[](val bytes) { return commit(importDevices(liveState().lists(), FileBytes(bytes).view())); });
}
