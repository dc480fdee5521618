#include "core/model/formula_key.h"

#include <algorithm>
#include <vector>

#include "core/model/term_chars.h"
#include "core/model/well_formed.h"

namespace vostrel {
namespace {

// A well-formed side: terms of TERM_LENGTH with one operator between two.
struct Side {
  std::string_view text;
  std::size_t terms() const { return (text.size() + 1) / (TERM_LENGTH + 1); }
  std::string_view term(std::size_t i) const { return text.substr(i * (TERM_LENGTH + 1), TERM_LENGTH); }
  char op(std::size_t i) const { return text[i * (TERM_LENGTH + 1) - 1]; }  // in front of term i, i >= 1
  bool oneOperator() const {
    for (std::size_t i = 2; i < terms(); ++i)
      if (op(i) != op(1)) return false;
    return true;
  }
  bool sorted() const {
    for (std::size_t i = 1; i < terms(); ++i)
      if (term(i) < term(i - 1)) return false;
    return true;
  }
  bool isOwnKey() const { return !oneOperator() || sorted(); }
};

void appendKey(const Side& side, std::string& out) {
  const std::size_t n = side.terms();
  std::vector<std::string_view> terms;
  terms.reserve(n);
  for (std::size_t i = 0; i < n; ++i) terms.push_back(side.term(i));
  if (side.oneOperator()) std::sort(terms.begin(), terms.end());
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += side.op(i);
    out += terms[i];
  }
}

}  // namespace

std::string_view formulaKey(std::string_view formula, std::string& room) {
  if (!isWellFormed(formula)) return formula;
  const std::size_t eq = formula.find('=');
  const Side left{formula.substr(0, eq)}, right{formula.substr(eq + 1)};
  if (left.isOwnKey() && right.isOwnKey()) return formula;
  room.clear();
  room.reserve(formula.size());
  appendKey(left, room);
  room += '=';
  appendKey(right, room);
  return room;
}

std::string formulaKey(std::string_view formula) {
  std::string room;
  return std::string(formulaKey(formula, room));
}

}  // namespace vostrel
