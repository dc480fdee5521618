#pragma once

#include <string_view>

namespace vostrel {

// What a formula whose text is not well formed is told as, wherever the
// formula would otherwise be told in words or read.
inline constexpr std::string_view MALFORMED_FORMULA = "неверная запись формулы";

// Whether `f` is, as a whole, a formula as the panel takes it: one or more
// terms (term_chars.h), "=", one or more terms, with exactly one operator
// ("+", "x" or "X") between two neighbouring terms of a side and nothing
// else anywhere: no space, no second "=", no lower-case delay digit, no
// operator at either end of a side. This is the shape the formula pattern
// finds in other text, asked of the whole text.
//
// Formulas reach the list from outside as well (the ControlConfig database,
// a stored list edited by hand), where parseFormula's lenient reading would
// make half a formula of such text; a text that is not well formed is told
// as malformed instead, and never written into the database.
//
// Reads each character at most once.
bool isWellFormed(std::string_view f);

}  // namespace vostrel
