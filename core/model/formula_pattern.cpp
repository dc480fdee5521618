#include "core/model/formula_pattern.h"

#include "core/model/term_chars.h"

namespace vostrel {
namespace {

// Why a hand-written scanner: a backtracking regular expression engine tries
// the term at every place inside a long run of code characters and walks the
// whole operator chain again from each term of it, which is quadratic on a
// long chain without "=", and recursion per term can exhaust the stack.
//
// What makes a direct scan possible: a term is 14 characters, none of them an
// operator or "=", and inside a formula every term but the last is followed
// by an operator or "=". So every term that a formula can begin with ends
// right before such a separator: the only candidate starts are the places 14
// characters before a separator. From a candidate the trigger side is forced,
// term by term (no choice is ever open, so the leftmost match found by
// trying starts in order is the regular expression's match), and the action
// side takes every pair that follows (its greedy repetition).

bool isSeparator(char c) { return c == '=' || isOperatorChar(c); }

// The start of the last term of the chain that begins with the term at `t`:
// while an operator and a whole term follow, step on to that term.
std::size_t chainEnd(std::string_view text, std::size_t t) {
  while (t + TERM_LENGTH < text.size() && isOperatorChar(text[t + TERM_LENGTH]) &&
         termAt(text, t + TERM_LENGTH + 1))
    t += TERM_LENGTH + 1;
  return t;
}

}  // namespace

std::vector<FormulaSpan> findFormulaSpans(std::string_view text) {
  std::vector<FormulaSpan> found;
  // `k` is the next separator to try as the end of a formula's first term;
  // the candidate start k - 14 is never before the end of the last match.
  //
  // Linear time: `k` only moves forward, and every jump passes exactly the
  // characters that a chain walk has just read. Each separator is looked at
  // once by `k` and at most once more inside a chain walk, and each look reads
  // one term (at most 14 characters); so every character is read a bounded
  // number of times, and there is no recursion.
  std::size_t k = TERM_LENGTH;
  while (k < text.size()) {
    if (!isSeparator(text[k]) || !termAt(text, k - TERM_LENGTH)) {
      ++k;
      continue;
    }
    const std::size_t start = k - TERM_LENGTH;
    const std::size_t lastTrigger = chainEnd(text, start);
    const std::size_t eq = lastTrigger + TERM_LENGTH;
    if (eq < text.size() && text[eq] == '=' && termAt(text, eq + 1)) {
      const std::size_t end = chainEnd(text, eq + 1) + TERM_LENGTH;
      found.push_back({start, end - start});
      k = end + TERM_LENGTH;
      continue;
    }
    // No formula starts at any term of this chain: from each of them the
    // trigger side runs to the same last term, which is followed neither by
    // an operator and a term nor by "=" and a term. Nor can one start between
    // them, as a term there would hold one of the chain's operators. So the
    // next candidate start is the character after the last term's first.
    k = lastTrigger + TERM_LENGTH + 1;
  }
  return found;
}

std::vector<std::string> findFormulas(std::string_view text) {
  std::vector<std::string> formulas;
  for (const FormulaSpan& s : findFormulaSpans(text))
    formulas.emplace_back(text.substr(s.pos, s.len));
  return formulas;
}

}  // namespace vostrel
