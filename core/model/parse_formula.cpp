#include "core/model/parse_formula.h"

#include "core/model/term_chars.h"

namespace vostrel {
namespace {

std::vector<Term> readSide(std::string_view side) {
  std::vector<Term> terms;
  std::size_t p = 0;
  while (p + TERM_LENGTH <= side.size()) {
    if (!termAt(side, p)) {
      ++p;
      continue;
    }
    // The character in front is never part of the previous term (a term
    // holds no operator character), so this is exactly the operator that
    // stands between the previous find and this one, if any.
    const bool hasOp = p > 0 && isOperatorChar(side[p - 1]);
    const bool isAnd = hasOp && side[p - 1] != '+';
    terms.push_back(Term{isAnd ? "x" : "+", std::string(side.substr(p, 10)),
                         std::string(side.substr(p + 10, 4))});
    p += TERM_LENGTH;
  }
  return terms;
}

}  // namespace

std::optional<ParsedFormula> parseFormula(std::string_view f) {
  const std::size_t eq = f.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return ParsedFormula{readSide(f.substr(0, eq)), readSide(f.substr(eq + 1))};
}

}  // namespace vostrel
