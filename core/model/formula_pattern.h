#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// Where one whole formula stands in a longer text.
struct FormulaSpan {
  std::size_t pos = 0;
  std::size_t len = 0;

  friend bool operator==(const FormulaSpan&, const FormulaSpan&) = default;
};

// The whole formulas in `text` (such as the printable text of a FLASH.cfg
// file), left to right, each taken unchanged ("X" stays upper-case).
//
// A formula here is strict: a term (term_chars.h), any number of operator
// and term pairs, "=", a term, any number of operator and term pairs, with
// nothing else inside it. Each match begins at the earliest place from which
// a whole formula can be read, which may lie inside a longer run of code
// characters (it then begins 14 characters before the operator or "=" that
// follows), and takes every further operator and term pair that follows on
// each side; the search goes on right after it. These are exactly the
// matches, in order, of a global search with the regular expression
// T([+xX]T)*=T([+xX]T)* where T is [0-9*#]{12}[0-9*#A-F]{2}.
//
// Time is linear in the length of the text, whatever it holds.
std::vector<FormulaSpan> findFormulaSpans(std::string_view text);
std::vector<std::string> findFormulas(std::string_view text);

}  // namespace vostrel
