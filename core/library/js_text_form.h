// The text form JavaScript's String(v) gives a value read from JSON, for the
// device list file, whose members may hold any JSON value: a text as it is,
// a number as JavaScript writes a double ("5", "7.5", "1e+21", "Infinity"),
// true and false, "null", a list as its elements' text forms joined by ","
// (null elements empty), an object as "[object Object]".
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vostrel {

std::string jsTextForm(const nlohmann::ordered_json& v);

// A double as JavaScript's Number.prototype.toString writes it: the shortest
// digits that read back as the same double, in plain notation from 1e-6 up to
// below 1e21 and in exponent notation ("1e+21", "1.5e-7") outside.
std::string jsNumberText(double x);

// JavaScript's truthiness of a JSON value: false for null, false, 0, -0 and
// the empty text; true for everything else, empty lists and objects included.
bool jsTruthy(const nlohmann::ordered_json& v);

}  // namespace vostrel
