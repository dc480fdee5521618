#include "core/verify/test_sheet.h"

#include <algorithm>
#include <unordered_map>

#include "core/model/device_code.h"
#include "core/model/formula_term.h"
#include "core/model/parse_formula.h"
#include "core/model/term_coverage.h"
#include "core/model/well_formed.h"
#include "core/verify/cause_effect.h"
#include "core/verify/link_schema.h"

namespace vostrel {
namespace {

// The trigger side joins its terms with "x": every one of them must be in
// alarm. The operator in front of the first term means nothing.
bool allOf(const std::vector<Term>& side) {
  return std::any_of(side.begin() + (side.empty() ? 0 : 1), side.end(), [](const Term& t) { return t.op == "x"; });
}

// Each code of a side once, in the order of the side's terms.
std::vector<const Term*> distinctTerms(const std::vector<Term>& side) {
  std::vector<const Term*> out;
  for (const Term& t : side)
    if (std::none_of(out.begin(), out.end(), [&](const Term* o) { return o->code == t.code; })) out.push_back(&t);
  return out;
}

// What tells one trigger side from another: its codes, sorted, each once.
std::string causeKey(const std::vector<const Term*>& terms) {
  std::vector<std::string_view> codes;
  codes.reserve(terms.size());
  for (const Term* t : terms) codes.push_back(t->code);
  std::sort(codes.begin(), codes.end());
  std::string key;
  key.reserve(codes.size() * 11);
  for (std::string_view c : codes) (key += c) += ',';
  return key;
}

// ---- the sheet's length --------------------------------------------------------
//
// The boxes of the sheet's print style (page/frame/layout.css) in CSS
// pixels (96 to the inch) on A4 with the page's margins: what the page lays
// out, summed, over what a page holds. Long texts wrap in their column; a
// column holds about so many characters on a line. The figures are those of
// Chromium's printing, and go with the style's sizes and widths; a page
// holds a little less than its height, as no line is cut at its foot and a
// heading goes to the next page with its table.
constexpr double PAGE_HEIGHT = 960;       // of 297 mm less 14 and 16 mm of margins
constexpr double SHEET_HEAD = 80;         // title and the site's line
constexpr double TABLE_HEAD = 34;         // the heading "Формула …", with the space above it
constexpr double CAUSE_LINE = 18.5;       // one line of the cause
constexpr double COLUMNS_ROW = 24;        // the columns' names
constexpr double ROW = 24.5;              // a line of one line of text
constexpr double ROW_LINE = 17.5;         // each further line of a line
constexpr double SIGNATURES = 160;        // the lines to sign, and the note
constexpr std::size_t CAUSE_CHARS = 105;  // characters on a line of the cause
constexpr std::size_t NAME_CHARS = 24;    // in the effect's column
constexpr std::size_t FORMULA_CHARS = 7;  // in the formulas' column

// Characters, not bytes, of UTF-8 text.
std::size_t chars(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::size_t lines(std::size_t length, std::size_t perLine) {
  return std::max<std::size_t>(1, (length + perLine - 1) / perLine);
}

double tableHeight(const SheetTable& t) {
  std::size_t cause = chars("Причина: ");
  for (const SheetTerm& term : t.cause) cause += chars(term.name) + chars(term.code) + 5;
  double height = TABLE_HEAD + CAUSE_LINE * static_cast<double>(lines(cause, CAUSE_CHARS)) + COLUMNS_ROW;
  for (const SheetEffect& e : t.effects) {
    const std::size_t n = std::max(lines(chars(e.name), NAME_CHARS), lines(e.formulas.size(), FORMULA_CHARS));
    height += ROW + ROW_LINE * static_cast<double>(n - 1);
  }
  return height;
}

std::size_t estimatePages(const TestSheet& s) {
  double height = SHEET_HEAD + SIGNATURES;
  for (const SheetTable& t : s.tables) height += tableHeight(t);
  return static_cast<std::size_t>(height / PAGE_HEIGHT) + 1;
}

// ---- the tables ----------------------------------------------------------------

// The names of the sheet, each code named once as the cause-and-effect
// matrix names it.
class Names {
 public:
  explicit Names(const std::vector<Device>& devices)
      : names_(devices), codes_(deviceCodes(devices)), coverage_(codes_) {}
  const std::string& of(const std::string& code) {
    auto [it, fresh] = named_.try_emplace(code);
    if (fresh) it->second = ceName(code, names_, coverage_);
    return it->second;
  }

 private:
  static std::vector<std::string> deviceCodes(const std::vector<Device>& devices) {
    std::vector<std::string> codes;
    codes.reserve(devices.size());
    for (const Device& d : devices) codes.push_back(devCode(d));
    return codes;
  }

  DeviceNames names_;
  std::vector<std::string> codes_;
  TermCoverage coverage_;
  std::unordered_map<std::string, std::string> named_;
};

// A table as it is gathered: its effects found by what tells them apart,
// and the formulas of each, numbered from 1.
struct Gathered {
  SheetTable table;
  std::vector<std::size_t> formulas;
  std::unordered_map<std::string, std::size_t> effectAt;
  std::vector<std::vector<std::size_t>> effectFormulas;
};

std::string numbers(const std::vector<std::size_t>& places) {
  std::string out;
  for (std::size_t p : places) {
    if (!out.empty()) out += ", ";
    out += std::to_string(p);
  }
  return out;
}

}  // namespace

std::string printQuestion(std::size_t pages) {
  if (pages <= PAGES_TO_ASK) return {};
  return "Лист проверки займёт около " + std::to_string(pages) + " страниц. Печатать?";
}

TestSheet testSheet(const std::vector<std::string>& formulas, const std::vector<Device>& devices) {
  TestSheet out;
  out.title = "Лист проверки";
  out.causeLabel = "Причина:";
  out.columns = {"Следствие", "Код", "Действие", "Задержка, с", "Условие", "Формула", "Проверено", "Замечание"};
  out.signers = {"Наладчик", "Представитель заказчика", "Надзор"};
  out.signFields = {"подпись", "фамилия, инициалы", "дата"};
  if (formulas.empty()) {
    out.empty = EMPTY_FORMULA_LIST;
    return out;
  }
  Names names(devices);
  std::vector<Gathered> tables;
  std::unordered_map<std::string, std::size_t> tableAt;
  std::size_t malformed = 0;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    if (!isWellFormed(formulas[i])) {
      ++malformed;
      continue;
    }
    const ParsedFormula f = *parseFormula(formulas[i]);
    const std::vector<const Term*> triggers = distinctTerms(f.L);
    const auto [at, fresh] = tableAt.try_emplace(causeKey(triggers), tables.size());
    if (fresh) {
      Gathered& g = tables.emplace_back();
      for (const Term* t : triggers) g.table.cause.push_back({names.of(t->code), t->code});
    }
    Gathered& g = tables[at->second];
    const std::size_t number = i + 1;
    if (g.formulas.empty() || g.formulas.back() != number) g.formulas.push_back(number);
    const std::string condition = triggers.size() < 2 ? "" : allOf(f.L) ? "все вместе" : "любая";
    // Every action term: one that names a code again with another action
    // or delay is a line of its own, so that the sheet shows what the
    // formula asks, a contradiction included.
    for (const Term& effect : f.R) {
      const std::string action = effect.sfx.compare(0, 2, "00") == 0 ? "выкл" : "вкл";
      const std::string delay = std::to_string(delaySeconds(effect.sfx));
      const auto [row, added] =
          g.effectAt.try_emplace(effect.code + '|' + action + '|' + delay + '|' + condition, g.table.effects.size());
      if (added) {
        g.table.effects.push_back({names.of(effect.code), effect.code, action, delay, condition, ""});
        g.effectFormulas.emplace_back();
      }
      std::vector<std::size_t>& given = g.effectFormulas[row->second];
      if (given.empty() || given.back() != number) given.push_back(number);
    }
  }
  out.tables.reserve(tables.size());
  for (Gathered& g : tables) {
    g.table.heading = (g.formulas.size() == 1 ? "Формула " : "Формулы ") + numbers(g.formulas);
    for (std::size_t r = 0; r < g.table.effects.size(); ++r) g.table.effects[r].formulas = numbers(g.effectFormulas[r]);
    out.rows += g.table.effects.size();
    out.tables.push_back(std::move(g.table));
  }
  if (malformed > 0) out.malformedNote = "Неверных формул не учтено: " + std::to_string(malformed);
  out.pages = estimatePages(out);
  out.question = printQuestion(out.pages);
  return out;
}

}  // namespace vostrel
