#pragma once

#include <string_view>

namespace vostrel {

// The text without the white space at its ends, as JavaScript's
// String.prototype.trim removes it: the ASCII white space (tab, line feed,
// vertical tab, form feed, carriage return, space), U+00A0, U+FEFF, every
// Unicode space separator (U+1680, U+2000-U+200A, U+202F, U+205F, U+3000)
// and the line and paragraph separators U+2028, U+2029. Not removed, as in
// JavaScript: U+0085, U+180E, U+200B.
//
// The text is UTF-8; bytes that are not valid UTF-8 count as non-space, so
// trimming stops at them. The result views into the argument.
std::string_view trim(std::string_view text);

}  // namespace vostrel
