// Whether two texts are the same, compared eight bytes at a time: lists of
// thousands of formulas are compared text by text (the common beginning and
// end of a list before and after a change, a composed formula against the
// list), and the WebAssembly build's memcmp goes byte by byte.
#pragma once

#include <string_view>

namespace vostrel {

bool sameText(std::string_view a, std::string_view b);

}  // namespace vostrel
