// Reading UTF-8 one sequence at a time, by the rules of the web's decoder:
// well-formed sequences only (no surrogates, no overlong forms, nothing past
// U+10FFFF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vostrel {

struct Utf8Step {
  std::size_t length = 0;  // bytes the step takes (at least 1 while bytes remain)
  bool valid = false;      // a whole character; otherwise the bytes stand for one U+FFFD
};

// The sequence at `pos` (< s.size()): a whole character, or the maximal
// part of one that is broken off (a byte that cannot begin one is one step).
Utf8Step utf8Step(std::string_view s, std::size_t pos);

// The code point of a whole character `length` bytes long at `pos` (a
// valid step's).
char32_t decodeUtf8(std::string_view s, std::size_t pos, std::size_t length);

// Appends the code point `cp` (at most U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace vostrel
