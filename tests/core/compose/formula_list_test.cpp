#include "core/compose/formula_list.h"

#include <gtest/gtest.h>

#include "tests/core/model/malformed_formulas.h"

namespace vostrel {
namespace {

const std::string F = "01203001010100=01203003050100+01203003050010";  // one sounder on and off
const std::string G = "01203001010100=01203004050100";

TEST(FormulaList, ChecksCountDuplicatesAndConflicts) {
  EXPECT_EQ(listIssues({}).text, "");
  EXPECT_EQ(listIssues({}).kind, "");
  const ListCheck c = listIssues({F, F, F, G});
  EXPECT_EQ(c.text, "⚠ дубликатов: 2 · конфликтов (вкл+выкл одного): 3");
  EXPECT_EQ(c.kind, "bad");
  EXPECT_EQ(listIssues({"01203001010100=01203003050100+01203003050000+01203003050005"}).text,
            "⚠ дубликатов: 0 · конфликтов (вкл+выкл одного): 1");
  // A wildcard code is a key of its own; trigger terms are not looked at.
  EXPECT_EQ(listIssues({"01203***050100=01203***050100+01203003050000", "01203003050100+01203003050000=" + G.substr(15),
                        G})
                .text,
            "✔ Проблем не найдено");
  EXPECT_EQ(listIssues({G}).kind, "ok");
}

// Every malformed text is counted on its own, still counts as a copy, and is
// not read for conflicts (the table's spaced one would show one); a
// well-formed "X" formula is no fault at all.
TEST(FormulaList, ChecksCountMalformedFormulas) {
  for (const test::MalformedCase& c : test::MALFORMED) {
    const ListCheck alone = listIssues({G, c.text});
    EXPECT_EQ(alone.text, "⚠ дубликатов: 0 · конфликтов (вкл+выкл одного): 0 · неверных: 1") << c.what;
    EXPECT_EQ(alone.kind, "bad") << c.what;
  }
  std::vector<std::string> all = test::malformedTexts();
  const std::size_t n = all.size();
  all.push_back(all.front());
  all.push_back(F);
  EXPECT_EQ(listIssues(all).text, "⚠ дубликатов: 1 · конфликтов (вкл+выкл одного): 1 · неверных: " +
                                      std::to_string(n + 1));
  EXPECT_EQ(listIssues({test::WELL_FORMED_X, G}).text, "✔ Проблем не найдено");
  EXPECT_EQ(listIssues({"abc", "abc", "a=b"}).text, "⚠ дубликатов: 1 · конфликтов (вкл+выкл одного): 0 · неверных: 3");

  // Each item's marks: a later copy, a conflict, a malformed text (which is
  // never read for a conflict).
  const std::vector<std::string> list = {G, test::MALFORMED[0].text, G, test::WELL_FORMED_X,
                                         test::MALFORMED[3].text, F, test::MALFORMED[0].text, F};
  const ListMarks marks = listMarks(list);
  EXPECT_EQ(marks.bad, (std::vector<std::size_t>{1, 4, 6}));
  EXPECT_EQ(marks.dup, (std::vector<std::size_t>{2, 6, 7}));
  EXPECT_EQ(marks.conflict, (std::vector<std::size_t>{5, 7}));
  const ListMarks none = listMarks({});
  EXPECT_TRUE(none.bad.empty() && none.dup.empty() && none.conflict.empty());
}

// The marks found from the previous list's are the marks of the list read
// whole, for lists with copies, conflicts and malformed texts and every kind
// of change in one place and beyond it, each change made on the list the
// previous one left.
TEST(FormulaList, MarksAfterAChangeAreTheMarksOfTheWholeList) {
  const std::vector<std::string> texts = {F,
                                          G,
                                          "01203001010100=01203005050100",
                                          "0120300101010=bad",
                                          "01203001010100=01203003050100+01203003050000+01203003050005",
                                          "",
                                          // F with its actions the other way round.
                                          "01203001010100=01203003050010+01203003050100"};
  std::uint32_t x = 12345;
  const auto next = [&](std::uint32_t n) {
    x = x * 1664525u + 1013904223u;
    return (x >> 8) % n;
  };
  // The list as the working state keeps it, changed alike: the texts a
  // change leaves share their storage with the list before.
  std::vector<SharedText> shared;
  for (int i = 0; i < 40; ++i) shared.emplace_back(texts[next(texts.size())]);
  std::vector<std::string> list(shared.begin(), shared.end());
  ListMarks marks = listMarks(list);
  for (int round = 0; round < 3000; ++round) {
    std::vector<SharedText> changedShared = shared;
    const std::size_t at = next(static_cast<std::uint32_t>(changedShared.size() + 1));
    const auto pos = changedShared.begin() + static_cast<std::ptrdiff_t>(at);
    const auto text = [&] { return SharedText(texts[next(texts.size())]); };
    switch (next(6)) {
      case 0: changedShared.insert(pos, text()); break;
      case 1: if (at < changedShared.size()) changedShared.erase(pos); break;
      case 2: if (at < changedShared.size()) *pos = text(); break;
      case 3: changedShared.push_back(text()); break;
      case 4: changedShared.erase(pos, changedShared.begin() + std::min(changedShared.size(), at + next(12))); break;
      default: changedShared.insert(pos, next(3) + 1, text()); break;
    }
    if (changedShared.size() < 5) changedShared.insert(changedShared.end(), 20, text());
    const std::vector<std::string> changed(changedShared.begin(), changedShared.end());
    const ListMarks got = listMarksAfter(list, marks, changed);
    const ListMarks whole = listMarks(changed);
    const ListMarks gotShared = listMarksAfter(shared, marks, changedShared);
    ASSERT_EQ(gotShared.dup, whole.dup) << "round " << round;
    ASSERT_EQ(gotShared.dupOf, whole.dupOf) << "round " << round;
    ASSERT_EQ(gotShared.conflict, whole.conflict) << "round " << round;
    ASSERT_EQ(gotShared.keys, whole.keys) << "round " << round;
    ASSERT_EQ(got.dup, whole.dup) << "round " << round;
    ASSERT_EQ(got.dupOf, whole.dupOf) << "round " << round;
    ASSERT_EQ(got.conflict, whole.conflict) << "round " << round;
    ASSERT_EQ(got.bad, whole.bad) << "round " << round;
    ASSERT_EQ(got.conflicts, whole.conflicts) << "round " << round;
    ASSERT_EQ(got.keys, whole.keys) << "round " << round;
    list = changed;
    shared = std::move(changedShared);
    marks = got;
  }
}

// The same terms in another order on a side are the same formula: counted
// and marked as a copy, with the first one named, and not merged again.
TEST(FormulaList, ReorderedTermsAreACopyOfTheFirst) {
  const std::string ab = "01203001010100+01203002030100=01203010050100+0120301106000A";
  const std::string ba = "01203002030100+01203001010100=0120301106000A+01203010050100";
  const std::string andAB = "01203001010100x01203002030100=01203010050100";
  const std::string andBA = "01203002030100x01203001010100=01203010050100";
  const std::string orBA = "01203002030100+01203001010100=01203010050100";
  const std::vector<std::string> list = {G, ab, andAB, ba, orBA, andBA, ab};
  const ListMarks marks = listMarks(list);
  EXPECT_EQ(marks.dup, (std::vector<std::size_t>{3, 5, 6}));
  EXPECT_EQ(marks.dupOf, (std::vector<std::size_t>{1, 2, 1}));
  EXPECT_EQ(listCheck(list.size(), marks).text, "⚠ дубликатов: 3 · конфликтов (вкл+выкл одного): 0");
  EXPECT_EQ(copyOf(marks, 3), std::optional<std::size_t>(1));
  EXPECT_EQ(copyOf(marks, 4), std::nullopt) << "\"+\" is not \"x\"";
  EXPECT_EQ(withCopyNote("дымовой зона 03 адр 001 → оповещатель зона 03 адр 010", 1),
            "дымовой зона 03 адр 001 → оповещатель зона 03 адр 010 · как формула 2");

  Lists now;
  now.formulas = {ab};
  const Edit e = addFormulas(now, {ba, orBA, orBA});
  ASSERT_TRUE(e.next);
  EXPECT_EQ(e.next->formulas, (std::vector<std::string>{ab, orBA}));
  EXPECT_EQ(e.toast, "Добавлено формул: 1 · дублей 2");
}

TEST(FormulaList, MergeSkipsWhatIsThereAndWhatCameEarlier) {
  Lists now;
  now.formulas = {G, G};
  const Edit e = addFormulas(now, {F, F, G});
  ASSERT_TRUE(e.next);
  EXPECT_EQ(e.next->formulas, (std::vector<std::string>{G, G, F}));
  EXPECT_EQ(e.toast, "Добавлено формул: 1 · дублей 2");
  const Edit dupsOnly = addFormulas(now, {G});
  ASSERT_TRUE(dupsOnly.next) << "one undo step all the same";
  EXPECT_EQ(dupsOnly.toast, "Добавлено формул: 0 · дублей 1");
  EXPECT_EQ(addFormulas(now, {F}).toast, "Добавлено формул: 1");
  const Edit none = addFormulas(now, {});
  EXPECT_FALSE(none.next);
  EXPECT_EQ(none.toast, "Нечего добавлять (нет подходящих зон/устройств)");
}

TEST(FormulaList, EditMovesTheFormulaIntoRowsAndMakesMissingDevices) {
  Lists now;
  now.devices = {Device{{"name", "Дым"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"},
                        {"type", "01"}, {"id", "d1"}}};
  now.seq = 2;
  now.formulas = {G, "01203001010100X01203***020100=0120300305001E+0120300305020A", F};
  const FormulaTaken t = editFormula(now, 1);
  ASSERT_TRUE(t.edit.next);
  ASSERT_TRUE(t.rows);
  EXPECT_EQ(t.edit.next->formulas, (std::vector<std::string>{G, F}));
  EXPECT_EQ(t.edit.toast, "Формула перенесена в редактор");
  const auto& devs = t.edit.next->devices;
  ASSERT_EQ(devs.size(), 3u) << "one device per new code";
  EXPECT_EQ(devs[1], (Device{{"id", "d2"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "*"},
                             {"type", "02"}, {"name", "зона 03 тепловой"}}));
  EXPECT_EQ(devs[2].get("name"), "оповещатель 003");
  ASSERT_EQ(t.rows->triggers.size(), 2u);
  EXPECT_EQ(t.rows->triggers[0].devId, "d1");
  EXPECT_EQ(t.rows->triggers[1].op, "x");
  ASSERT_EQ(t.rows->actions.size(), 2u);
  EXPECT_EQ(t.rows->actions[0].act, "00");
  EXPECT_EQ(t.rows->actions[0].delay, "30");
  EXPECT_EQ(t.rows->actions[1].act, "01") << "any action code but 00 comes back as 01";
  EXPECT_EQ(t.rows->actions[1].delay, "10");
  EXPECT_EQ(t.rows->actions[1].devId, "d3");
}

// A malformed formula is not taken into the editor as whatever part of it a
// lenient reading finds: it stays in the list, and no device is made.
TEST(FormulaList, MalformedFormulasStayInTheList) {
  Lists now;
  now.formulas = test::malformedTexts();
  now.formulas.insert(now.formulas.end(), {"a=b", "="});
  for (std::size_t i = 0; i < now.formulas.size(); ++i) {
    const FormulaTaken t = editFormula(now, i);
    EXPECT_FALSE(t.edit.next) << now.formulas[i];
    EXPECT_FALSE(t.rows);
    EXPECT_EQ(t.edit.toast, "Не удалось разобрать формулу");
  }
  now.formulas = {test::WELL_FORMED_X};
  const FormulaTaken x = editFormula(now, 0);
  ASSERT_TRUE(x.rows);
  EXPECT_EQ(x.rows->triggers.size(), 2u);
  EXPECT_EQ(x.rows->triggers[1].op, "x");
}

TEST(FormulaList, DeleteClearAndCopy) {
  Lists now;
  now.formulas = {F, G};
  EXPECT_EQ(deleteFormula(now, 0).next->formulas, std::vector<std::string>{G});
  EXPECT_TRUE(deleteFormula(now, 0).toast.empty());
  EXPECT_TRUE(clearFormulas(now).next->formulas.empty());
  EXPECT_FALSE(clearFormulas(Lists{}).next) << "an empty list is not cleared";
  EXPECT_EQ(*copyAllText(now.formulas), F + "\n" + G);
  EXPECT_FALSE(copyAllText({}));
  EXPECT_EQ(LIST_EMPTY, "Список пуст") << "what copying an empty list tells";
}

TEST(FormulaList, ClearingTheListIsAskedFirst) {
  EXPECT_EQ(clearFormulasQuestion(), "Очистить список формул?");
}

}  // namespace
}  // namespace vostrel
