#pragma once

// Conversions between JavaScript values and the core's device records, for
// the embind bindings of page/bindings/. The only C++ that knows JavaScript.

#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

// The text form JavaScript's own String(v) gives: 7.5 -> "7.5",
// undefined -> "undefined", null -> "null", 1e21 -> "1e+21".
std::string jsString(const emscripten::val& v);

// A device record from a plain JavaScript object. Only the seven device
// members (`id`, `name`, `ppkp`, `shs`, `zone`, `addr`, `type`) are taken,
// each only when it is the object's own property, as String(obj[key]), in the
// order of the object's own keys; so a missing member stays missing and the
// order the record received its members is kept. A primitive has none of the
// members; null and undefined throw a TypeError, as reading a member of
// them does in JavaScript.
Device deviceFromJs(const emscripten::val& obj);

// A plain JavaScript object with the record's members, as strings, in the
// record's order.
emscripten::val deviceToJs(const Device& d);

// A JavaScript array of strings.
emscripten::val stringsToJs(const std::vector<std::string>& texts);

// Each element of a JavaScript array in its text form (String(v)), read in
// one crossing whatever their number; null or undefined gives none.
std::vector<std::string> stringsFromJs(const emscripten::val& list);

}  // namespace vostrel
