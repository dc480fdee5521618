#pragma once

#include <cstddef>
#include <string_view>

namespace vostrel {

// The shape of a formula term, shared by the reading of a formula and by the
// pattern that finds formulas in other text, so that both agree on what a
// term is.

// A term: a ten-character device code and a four-character suffix.
inline constexpr std::size_t TERM_LENGTH = 14;

// Digits, and the "*" and "#" that the panel keeps in codes.
constexpr bool isCodeChar(char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#'; }

// The delay byte, the last two characters of a term, may also hold the
// upper-case hexadecimal letters. Lower-case letters are not accepted: the
// program writes upper case, and "011e" is not read as a term.
constexpr bool isDelayChar(char c) { return isCodeChar(c) || (c >= 'A' && c <= 'F'); }

// "+" (OR) and "x" (AND); an upper-case "X" is read as "x".
constexpr bool isOperatorChar(char c) { return c == '+' || c == 'x' || c == 'X'; }

// Whether a whole term stands at `pos`: twelve code characters followed by
// two delay characters. Reads at most TERM_LENGTH characters.
constexpr bool termAt(std::string_view text, std::size_t pos) {
  if (pos > text.size() || text.size() - pos < TERM_LENGTH) return false;
  for (std::size_t i = 0; i < TERM_LENGTH - 2; ++i)
    if (!isCodeChar(text[pos + i])) return false;
  return isDelayChar(text[pos + TERM_LENGTH - 2]) && isDelayChar(text[pos + TERM_LENGTH - 1]);
}

}  // namespace vostrel
