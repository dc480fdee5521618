#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

// One term of a formula as read back: the operator in front of it ("+" or
// "x"), its ten-character device code and its four-character suffix.
struct Term {
  std::string op;
  std::string code;
  std::string sfx;

  friend bool operator==(const Term&, const Term&) = default;
};

// A formula read back: the trigger side `L` and the action side `R`, each
// in text order.
struct ParsedFormula {
  std::vector<Term> L;
  std::vector<Term> R;

  friend bool operator==(const ParsedFormula&, const ParsedFormula&) = default;
};

// The reading of formula text: nothing when it has no "="; otherwise the
// text before the first "=" is the trigger side and all after it the action
// side (a further "=" there is passed over like any other character).
//
// A side is read leniently, as the panel's own files and hand-edited text
// come: from left to right, each next place where a whole term stands (see
// term_chars.h) is one term, together with an operator character directly in
// front of it ("X" read as "x"); without one the operator is "+". Everything
// between terms is passed over: spaces, stray characters, runs too short for
// a term, and what is left of a longer run after its first 14 characters.
// So an operator parted from its term by a space is lost (the term reads
// "+"), a run of 28 code characters reads as two terms, and the operator in
// front of the first term of a side is read but means nothing.
std::optional<ParsedFormula> parseFormula(std::string_view f);

}  // namespace vostrel
