#pragma once

#include <string>
#include <string_view>

namespace vostrel {

// What tells two formulas apart for the panel: the same terms on a side in
// another order are the same formula ("A+B=C" and "B+A=C"). The key of a
// well-formed formula (well_formed.h) is its text with, on each side whose
// operators are all the same character, the terms in ascending order; a
// side that mixes operators keeps its order, as moving a term there could
// change what it says. The operators are kept as written ("x" and "X" are
// told apart, as the database holds them). A
// text that is not well formed is its own key. Two formulas are the same
// when their keys are equal; a key is as long as its text.
std::string formulaKey(std::string_view formula);

// The same key without a copy where none is needed: `formula` itself when
// it is already its own key, otherwise the key written into `room`. The
// view stays valid while `formula` and `room` do.
std::string_view formulaKey(std::string_view formula, std::string& room);

}  // namespace vostrel
