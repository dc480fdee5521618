#include "core/compose/editor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/compose/formula_list.h"
#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

// A small site: a smoke and a heat detector, a sounder, an input module.
Lists site() {
  Lists l;
  l.devices = {dev("Дым <1>", "03", "001", "01", {.id = "d1"}), dev("Тепло", "03", "002", "02", {.id = "d2"}),
               dev("Сирена", "03", "003", "05", {.id = "d3"}), dev("Вход", "03", "004", "07", {.id = "d4"})};
  l.seq = 5;
  return l;
}

// The defaults produce the suffix 0100: action 01, then delay 0 as two hex digits.
EditorRow row(std::string dev, std::string op = "+", std::string act = "01", std::string delay = "0") {
  return EditorRow{std::move(op), std::move(dev), std::move(act), std::move(delay)};
}

TEST(Editor, FirstStartWithAnEmptyLibrary) {
  const EditorView v = composeFormula(Lists{}, {{row("")}, {row("")}});
  EXPECT_EQ(v.out, "=");
  EXPECT_EQ(v.statusKind, "bad");
  EXPECT_EQ(v.statusText, "⚠ сначала добавьте устройства · строка 1: выберите устройство · строка 1: выберите устройство");
  EXPECT_TRUE(v.warnings.empty());
  // Both sides have a row, which is enough for a breakdown even though neither row names a device.
  ASSERT_TRUE(v.breakdown);
  ASSERT_EQ(v.triggers.size(), 1u);
  EXPECT_FALSE(v.triggers[0].ok);
}

TEST(Editor, ComposesSidesWithOperatorsAndSuffixes) {
  struct Case {
    EditorRows rows;
    const char* out;
    const char* status;
  } cases[] = {
      {{{row("d1")}, {row("d3", "+", "00", "16")}}, "01203001010100=01203003050010", ""},
      {{{row("d1"), row("d2", "x")}, {row("d3", "+", "01", "30")}},
       "01203001010100x01203002020100=0120300305011E", "✔ Готово: 3 терм., 44 симв."},
      // A row without a device still writes its operator; the first row's never.
      {{{row("d1", "x"), row("", "x"), row("d2", "+")}, {row("d3")}},
       "01203001010100x+01203002020100=01203003050100", ""},
      // A delay is one byte: 255 is the most, and more is refused, never
      // written as 255 (told once per side).
      {{{row("d1")}, {row("d3", "+", "01", "255")}}, "01203001010100=012030030501FF", "✔ Готово: 2 терм., 29 симв."},
      {{{row("d1")}, {row("d3", "+", "01", "256")}}, "01203001010100=", "⚠ Задержка не больше 255 с"},
      {{{row("d1")}, {row("d3", "+", "00", "1e3"), row("d3", "+", "01", "300"), row("")}},
       "01203001010100=01203003050001++", "⚠ Задержка не больше 255 с · строка 3: выберите устройство"},
      {{{row("d1")}, {row("d3", "+", "01", "")}}, "01203001010100=01203003050100", ""},
      {{{row("d1")}, {row("d3", "+", "01", "-5")}}, "01203001010100=01203003050100", ""},
      {{{row("d1")}, {}}, "—", "⚠ нужен минимум 1 триггер и 1 действие"},
      {{{row("gone")}, {row("d3")}}, "=01203003050100", "⚠ строка 1: выберите устройство"},
  };
  for (const Case& c : cases) {
    const EditorView v = composeFormula(site(), c.rows);
    EXPECT_EQ(v.out, c.out);
    if (*c.status) EXPECT_EQ(v.statusText, c.status) << c.out;
  }
  const EditorView v = composeFormula(site(), {{row("d1")}, {row("d3", "+", "00", "16")}});
  EXPECT_EQ(v.statusText, "✔ Готово: 2 терм., 29 симв.");
  EXPECT_EQ(v.statusKind, "ok");
  EXPECT_TRUE(composeFormula(site(), {{row("d1")}, {}}).triggers.empty()) << "no breakdown without both sides";
}

TEST(Editor, BreakdownPiecesAreTheTermsParts) {
  const EditorView v = composeFormula(site(), {{row("d1"), row("", "x")}, {row("d3", "+", "01", "30")}});
  ASSERT_EQ(v.triggers.size(), 2u);
  const TermPiece& p = v.triggers[0];
  EXPECT_EQ(p.name, "Дым <1>");
  EXPECT_EQ(p.pref + "|" + p.zone + "|" + p.addr + "|" + p.type + "|" + p.sfx, "012|03|001|01|0100");
  EXPECT_FALSE(v.triggers[1].ok);
  EXPECT_EQ(v.triggers[1].op, "x");
  EXPECT_EQ(v.actions[0].sfx, "011E");
  const EditorView refused = composeFormula(site(), {{row("d1")}, {row("d3", "+", "00", "256")}});
  EXPECT_EQ(refused.actions[0].name, "Сирена");
  EXPECT_EQ(refused.actions[0].sfx, "00--") << "no delay byte for a refused delay";
  EXPECT_FALSE(addToList(site(), {{row("d1")}, {row("d3", "+", "01", "256")}}).next);
  EXPECT_EQ(addToList(site(), {{row("d1")}, {row("d3", "+", "01", "256")}}).toast, "Сначала исправьте ошибки в формуле");
}

TEST(Editor, WarningsInTheirOrder) {
  Lists l = site();
  // Role warnings come once per row, repeats once per device. d4 is an input module and draws no
  // warning on either side. d1 counts as repeated although its two actions differ.
  const EditorView v = composeFormula(l, {{row("d3"), row("d4"), row("d3")}, {row("d1"), row("d4"), row("d1", "+", "00")}});
  EXPECT_EQ(v.warnings, (std::vector<std::string>{
                            "в триггерах «Сирена» — это выход/оповещатель",
                            "в триггерах «Сирена» — это выход/оповещатель",
                            "в действиях «Дым <1>» — это датчик",
                            "в действиях «Дым <1>» — это датчик",
                            "«Дым <1>» одновременно включается и выключается",
                            "триггеры: «Сирена» повторяется",
                            "действия: «Дым <1>» повторяется",
                        }));
  l.formulas = {"01203001010100=01203003050100"};
  EXPECT_EQ(composeFormula(l, {{row("d1")}, {row("d3")}}).warnings,
            std::vector<std::string>{"такая формула уже есть в списке"});
}

// The list is told to hold the composed formula when it holds that very
// text, whether its formulas' hashed keys are given or not: the same terms
// in another order are the same key, not the same text.
TEST(Editor, TheListHoldingTheFormulaIsToldByItsTextWithKeysOrWithout) {
  Lists l = site();
  const EditorRows rows{{row("d1"), row("d2")}, {row("d3")}};
  const std::string text = composeFormula(l, rows).out;
  const std::size_t plus = text.find('+'), eq = text.find('=');
  const std::string reordered = text.substr(plus + 1, eq - plus - 1) + "+" + text.substr(0, plus) + text.substr(eq);
  ASSERT_NE(reordered, text);
  const std::string told = "такая формула уже есть в списке";
  for (const auto& [list, holds] : std::vector<std::pair<std::vector<std::string>, bool>>{
           {{}, false},
           {{reordered}, false},
           {{"01203001010100=01203003050100", reordered, text}, true},
           {{text, "01203001010100=01203003050100"}, true},
       }) {
    l.formulas = list;
    const ListMarks marks = listMarks(list);
    const std::vector<std::size_t> wrongSize(list.size() + 1, 0);
    for (const std::vector<std::size_t>* keys :
         {static_cast<const std::vector<std::size_t>*>(nullptr), &marks.keys, &wrongSize}) {
      const auto w = composeFormula(l, rows, nullptr, keys).warnings;
      EXPECT_EQ(std::find(w.begin(), w.end(), told) != w.end(), holds) << list.size() << " formulas";
    }
  }
}

// n terms take 14n characters plus n - 1 separators, the "=" included: 13 terms give 182 + 12 =
// 194, and 14 give 196 + 13 = 209, the first count past 200.
TEST(Editor, LengthWarningPastTwoHundredCharacters) {
  auto rows = [](int n) {
    EditorRows r;
    r.actions.push_back(row("d3"));
    for (int i = 1; i < n; ++i) r.triggers.push_back(row(i % 2 ? "d1" : "d2"));
    return r;
  };
  Lists l = site();
  const EditorView thirteen = composeFormula(l, rows(13));
  EXPECT_EQ(thirteen.statusText, "✔ Готово: 13 терм., 194 симв.");
  // Repeated devices still cause warnings here, so the list is searched for the length warning and
  // not expected to be empty.
  for (const auto& w : thirteen.warnings) EXPECT_EQ(w.find("длинная"), std::string::npos);
  const EditorView fourteen = composeFormula(l, rows(14));
  EXPECT_EQ(fourteen.warnings.back(), "очень длинная формула (209 симв.) — проверьте лимит панели");
}

TEST(Editor, AddToListAppendsEvenADuplicateAndRefusesErrors) {
  Lists l = site();
  const EditorRows ok{{row("d1")}, {row("d3")}};
  const Edit first = addToList(l, ok);
  ASSERT_TRUE(first.next);
  const Edit second = addToList(*first.next, ok);
  ASSERT_TRUE(second.next);
  EXPECT_EQ(second.next->formulas,
            (std::vector<std::string>{"01203001010100=01203003050100", "01203001010100=01203003050100"}));
  EXPECT_EQ(second.toast, "Добавлено в список");
  for (const EditorRows& bad : {EditorRows{{row("d1")}, {}}, EditorRows{{row("d1"), row("")}, {row("d3")}}}) {
    const Edit e = addToList(l, bad);
    EXPECT_FALSE(e.next);
    EXPECT_EQ(e.toast, "Сначала исправьте ошибки в формуле");
  }
}

TEST(Editor, TheRowFilterSaysHowManyMoreItFoundAndARowWithoutADevice) {
  const struct {
    std::size_t more;
    const char* want;
  } cases[] = {
      {1, "… и ещё 1: уточните фильтр"},
      {50, "… и ещё 50: уточните фильтр"},
      {19800, "… и ещё 19800: уточните фильтр"},
  };
  for (const auto& c : cases) EXPECT_EQ(moreFoundNote(c.more), c.want);
  EXPECT_EQ(UNCHOSEN_TERM, "— не выбрано —");
  EXPECT_EQ(NO_DEVICE_OPTION, "— выберите устройство —");
}

}  // namespace
}  // namespace vostrel
