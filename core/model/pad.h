#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vostrel {

// `pad`: the one rule by which every member and code
// piece is brought to its width. `text` is the value's text form, already
// made (the page's binding makes it with JavaScript's String(v)). Every
// character other than 0-9, "*" and "#" is removed, "0"s are put in front up
// to n characters, and the last n characters are kept: a value that is too
// long loses its leading characters and is never refused.
std::string pad(std::string_view text, std::size_t n);

}  // namespace vostrel
