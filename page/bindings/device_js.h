#pragma once

// Device records between JavaScript and the core, for the bindings of
// page/bindings/.

#include <emscripten/val.h>

#include "core/model/device.h"
#include "page/bindings/js_values.h"

namespace vostrel {

// A device record from a plain JavaScript object. Only the seven device
// members (`id`, `name`, `ppkp`, `shs`, `zone`, `addr`, `type`) are taken,
// each only when it is the object's own property, as String(obj[key]), in the
// order of the object's own keys; so a missing member stays missing and the
// order the record received its members is kept. A primitive has none of the
// members; null and undefined throw a TypeError, as reading a member of
// them does in JavaScript.
Device deviceFromJs(const emscripten::val& obj);

// The record's members, as texts, in the record's order.
JsRecord deviceRecord(const Device& d);

}  // namespace vostrel
