// Formula reading and the formula finder on arbitrary text: no crash, and
// what they give holds together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/describe_formula.h"
#include "core/model/formula_key.h"
#include "core/model/formula_pattern.h"
#include "core/model/parse_formula.h"
#include "core/model/well_formed.h"
#include "core/verify/cause_effect.h"
#include "core/verify/design_checks.h"
#include "core/verify/test_sheet.h"
#include "fuzz/require.h"

namespace {

void checkTerms(const std::vector<vostrel::Term>& side) {
  for (const auto& t : side) {
    require(t.code.size() == 10 && t.sfx.size() == 4);
    require(t.op == "+" || t.op == "x");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto parsed = vostrel::parseFormula(text)) {
    checkTerms(parsed->L);
    checkTerms(parsed->R);
  } else {
    require(text.find('=') == std::string_view::npos);
  }
  (void)vostrel::describeFormula(text, {});

  const auto spans = vostrel::findFormulaSpans(text);
  // Well formed is exactly what the pattern finds as the whole text.
  require(vostrel::isWellFormed(text) == (spans.size() == 1 && spans[0].pos == 0 && spans[0].len == text.size()));

  // Matches stand in order, do not overlap, are taken from the text as they
  // are, and each is a well-formed formula that reads back with terms on
  // both sides.
  std::size_t end = 0;
  for (const auto& span : spans) {
    require(span.pos >= end && span.pos + span.len <= text.size());
    end = span.pos + span.len;
    const auto match = text.substr(span.pos, span.len);
    const auto parsed = vostrel::parseFormula(match);
    require(parsed && !parsed->L.empty() && !parsed->R.empty());
    require(vostrel::isWellFormed(match));
    require((match.size() + 1) % 15 == 0);
    require(match.size() == (parsed->L.size() + parsed->R.size()) * 15 - 1);
  }

  // The key of a formula is as long as its text, well formed as the text
  // is, and its own key.
  const std::string key = vostrel::formulaKey(text);
  require(key.size() == text.size());
  require(vostrel::isWellFormed(key) == vostrel::isWellFormed(text));
  require(vostrel::formulaKey(key) == key);

  // The documents take the text as a list's one formula: a malformed one is
  // left out and counted, a well-formed one gives a cell for each pair of
  // its codes.
  const std::vector<std::string> list{std::string(text)};
  const vostrel::CeMatrix m = vostrel::ceMatrix(list, {});
  const bool whole = vostrel::isWellFormed(text);
  require(m.malformed == (whole ? 0u : 1u));
  require(whole == !m.cells.empty());
  for (const auto& c : m.cells) require(c.cause < m.causes.size() && c.effect < m.effects.size() && !c.text.empty());
  // The test sheet leaves a malformed one out and says so.
  require(vostrel::testSheet(list, {}).malformedNote.empty() == whole);
  const vostrel::DesignReport d = vostrel::designChecks(list, {});
  require(d.clean == d.findings.empty());
  return 0;
}
