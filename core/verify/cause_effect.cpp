#include "core/verify/cause_effect.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "core/model/device_code.h"
#include "core/model/device_types.h"
#include "core/model/formula_term.h"
#include "core/model/parse_formula.h"
#include "core/model/term_coverage.h"
#include "core/model/well_formed.h"
#include "core/verify/link_schema.h"

namespace vostrel {
namespace {

// The trigger side joins its terms with "x": every one of them must be in
// alarm. The operator in front of the first term means nothing.
bool allOf(const ParsedFormula& f) {
  // The search starts at the second term, and one "x" there is enough. The guard keeps the start
  // from passing the end of an empty side; a side of one term gives false.
  return std::any_of(f.L.begin() + (f.L.empty() ? 0 : 1), f.L.end(), [](const Term& t) { return t.op == "x"; });
}

bool switchesOff(std::string_view sfx) { return sfx.substr(0, 2) == "00"; }

// Each code of a side once, in the order of the side's terms; for an action
// side, the first term of each code (its action and delay).
std::vector<const Term*> distinctTerms(const std::vector<Term>& side) {
  // The pointers lead into `side`, so the result holds only while that vector lives unchanged.
  std::vector<const Term*> out;
  for (const Term& t : side)
    if (std::none_of(out.begin(), out.end(), [&](const Term* o) { return o->code == t.code; })) out.push_back(&t);
  return out;
}

// The well-formed formulas read, each with its place in the list; the rest
// counted.
struct ReadList {
  // The place is stored because skipped formulas leave gaps: with the second of three malformed,
  // the entries carry 0 and 2, and the last is still cited as ф.3.
  std::vector<std::pair<std::size_t, ParsedFormula>> formulas;
  std::size_t malformed = 0;
};

ReadList readList(const std::vector<std::string>& formulas) {
  ReadList out;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (!isWellFormed(formulas[i])) {
      ++out.malformed;
      continue;
    }
    // Dereferenced without a test: this relies on isWellFormed having accepted the same text just
    // above.
    out.formulas.emplace_back(i, *parseFormula(formulas[i]));
  }
  return out;
}

std::vector<std::string> deviceCodes(const std::vector<Device>& devices) {
  std::vector<std::string> codes;
  codes.reserve(devices.size());
  for (const Device& d : devices) codes.push_back(devCode(d));
  return codes;
}

std::string malformedNote(std::size_t n) {
  return n == 0 ? std::string() : "Неверных формул не учтено: " + std::to_string(n);
}

// The codes of one side of every formula, each once, sorted as text, with
// the place of each.
struct Axis {
  std::vector<CeHead> heads;
  std::unordered_map<std::string, std::size_t> place;
};

Axis axisOf(const ReadList& list, bool triggers, const DeviceNames& names, TermCoverage& coverage) {
  std::vector<std::string> codes;
  for (const auto& [i, f] : list.formulas)
    for (const Term& t : triggers ? f.L : f.R) codes.push_back(t.code);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  Axis out;
  out.heads.reserve(codes.size());
  for (std::string& code : codes) {
    out.place.emplace(code, out.heads.size());
    std::string name = ceName(code, names, coverage);
    out.heads.push_back({std::move(code), std::move(name)});
  }
  return out;
}

}  // namespace

std::string ceName(std::string_view code, const DeviceNames& names, TermCoverage& coverage) {
  if (isGroupCode(code)) return groupName(code, coverage.of(std::string(code)).size());
  if (const std::string* name = names.find(code)) return *name;
  return describeCode(code, names);
}

std::string ceEntry(std::string_view actionSuffix, bool both, std::size_t place) {
  std::string out = switchesOff(actionSuffix) ? "выкл" : "вкл";
  if (const int delay = delaySeconds(actionSuffix); delay > 0) out += " " + std::to_string(delay) + " с";
  out += both ? " (И, ф." : " (ф.";
  out += std::to_string(place) + ")";
  return out;
}

CeMatrix ceMatrix(const std::vector<std::string>& formulas, const std::vector<Device>& devices) {
  CeMatrix out;
  out.corner = "Причина \\ Следствие";
  if (formulas.empty()) {
    out.empty = EMPTY_FORMULA_LIST;
    return out;
  }
  const ReadList list = readList(formulas);
  const DeviceNames names(devices);
  const std::vector<std::string> codes = deviceCodes(devices);
  TermCoverage coverage(codes);
  Axis causes = axisOf(list, true, names, coverage);
  Axis effects = axisOf(list, false, names, coverage);
  // Cells keyed by (row, column), so that they come out sorted; each
  // formula adds its entries in list order.
  std::map<std::pair<std::size_t, std::size_t>, std::string> cells;
  for (const auto& [i, f] : list.formulas) {
    const bool both = allOf(f);
    const std::vector<const Term*> actions = distinctTerms(f.R);
    for (const Term* cause : distinctTerms(f.L)) {
      const std::size_t row = causes.place.at(cause->code);
      for (const Term* effect : actions) {
        std::string& cell = cells[{row, effects.place.at(effect->code)}];
        if (!cell.empty()) cell += "; ";
        cell += ceEntry(effect->sfx, both, i + 1);
      }
    }
  }
  out.causes = std::move(causes.heads);
  out.effects = std::move(effects.heads);
  out.cells.reserve(cells.size());
  for (auto& [at, text] : cells) out.cells.push_back({at.first, at.second, std::move(text)});
  out.malformed = list.malformed;
  out.malformedNote = malformedNote(list.malformed);
  return out;
}

}  // namespace vostrel
