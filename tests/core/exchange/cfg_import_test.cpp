#include "core/exchange/cfg_import.h"

#include <gtest/gtest.h>

#include "core/state/stored_form.h"
#include "core/state/working_state.h"
#include "tests/core/device_fixture.h"
#include "tests/core/exchange/panel_file.h"

namespace vostrel {
namespace {

using test::PanelFile;
using test::smallPanel;
using Strings = std::vector<std::string>;

constexpr const char* F = test::SMALL_PANEL_FORMULA;
constexpr const char* NO_DEVICES = "В файле не найдено устройств. Это точно FLASH.cfg с панели?";

TEST(ImportCfg, SmallPanelIntoAnEmptyLibrary) {
  const CfgImport r = importCfg(Lists{}, smallPanel());
  ASSERT_TRUE(r.edit.next);
  EXPECT_EQ(r.edit.next->devices,
            (std::vector<Device>{
                Device{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"}, {"type", "01"},
                       {"name", "Датчик"}, {"id", "d1"}},
                Device{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "002"}, {"type", "05"},
                       {"name", "оповещатель 002"}, {"id", "d2"}},
            }));
  EXPECT_EQ(r.edit.next->seq, 3u);
  EXPECT_TRUE(r.edit.next->formulas.empty()) << "formulas only on the user's word";
  EXPECT_EQ(r.edit.toast, "") << "the notice comes after the question";
  EXPECT_FALSE(r.edit.sameStep);
  EXPECT_EQ(r.formulas, Strings{F});
  EXPECT_EQ(r.question, "В файле найдено формул связей: 1.\nДобавить их в «Список формул»?");
  EXPECT_EQ(r.done, "Импортировано устройств: 2");
  EXPECT_EQ(r.doneWithFormulas, "Импортировано устройств: 2 · формул: 1");
}

// Codes already in the library, whatever the width of their members, are
// counted as duplicates; a zone-wide record ("***") is no duplicate of a
// numbered address. Identifiers continue the sequence.
TEST(ImportCfg, DuplicatesAreSkippedAndCounted) {
  Lists now;
  now.devices = {dev("Мой датчик", "3", "1", "1", {"1", "2", "d4"}),
                 dev("Вся зона", "03", "*", "05", {"01", "2", "d5"})};
  now.seq = 6;
  const std::string file = PanelFile()
                               .text(smallPanel())
                               .entry(9, "0120300508")
                               .entry(9, "0120300205")  // the sounder again: not counted twice
                               .str();
  const CfgImport r = importCfg(now, file);
  ASSERT_TRUE(r.edit.next);
  const auto& d = r.edit.next->devices;
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0], now.devices[0]);
  EXPECT_EQ(d[2].get("name"), "оповещатель 002");
  EXPECT_EQ(d[2].get("id"), "d6");
  EXPECT_EQ(d[3].get("name"), "тип 08 005");
  EXPECT_EQ(d[3].get("id"), "d7");
  EXPECT_EQ(r.done, "Импортировано устройств: 2 · пропущено дублей: 1");
  EXPECT_EQ(r.doneWithFormulas, "Импортировано устройств: 2 · пропущено дублей: 1 · формул: 1");
}

TEST(ImportCfg, RefusedFilesChangeNothingAndTheirFormulasAreNotLookedAt) {
  const std::string formulasOnly = PanelFile().bytes({0}).text(F).bytes({0}).str();
  struct Case {
    const char* what;
    // Nullopt is a file that could not be read, an empty view one that was read and holds no
    // bytes; they give different toasts.
    std::optional<std::string_view> bytes;
    const char* toast;
  } cases[] = {
      {"unreadable", std::nullopt, "Не удалось прочитать файл"},
      {"empty", std::string_view(), NO_DEVICES},
      {"formulas only", formulasOnly, NO_DEVICES},
      {"an entry with number 0", PanelFile().entry(0, "0120300101").str(), NO_DEVICES},
  };
  for (const Case& c : cases) {
    const CfgImport r = importCfg(Lists{}, c.bytes);
    EXPECT_FALSE(r.edit.next) << c.what;
    EXPECT_EQ(r.edit.toast, c.toast) << c.what;
    EXPECT_TRUE(r.formulas.empty() && r.question.empty() && r.done.empty()) << c.what;
  }
}

TEST(ImportCfg, FormulasAlreadyListedAreNotOffered) {
  const std::string G = "01203001010100X01203002050100=0120300205011E";
  Lists now;
  now.formulas = {F};
  const CfgImport none = importCfg(now, smallPanel());
  EXPECT_TRUE(none.formulas.empty());
  EXPECT_EQ(none.question, "");
  // With no formula to offer, the notice leaves the formula count out instead of showing a zero.
  EXPECT_EQ(none.doneWithFormulas, none.done);

  // An "X" is not an "x": the same formula with the other letter is new.
  now.formulas = {"01203001010100x01203002050100=0120300205011E"};
  const std::string file = smallPanel() + G + '\0' + F;
  // F is in smallPanel() already and stands again at the end of the file, so it is offered once
  // and ahead of G.
  EXPECT_EQ(importCfg(now, file).formulas, (Strings{F, G}));
}

// Both halves are one undo step; the answer "no" leaves the devices, stored
// and undoable; a file of known devices is still a step.
TEST(ImportCfg, OneUndoStep) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  state.apply(Edit{Lists{{}, {"01203***010100=01203***050100"}, 1}});
  const Lists before = state.lists();
  const std::size_t steps = state.historySize();

  CfgImport r = importCfg(state.lists(), smallPanel());
  state.apply(std::move(r.edit));
  const Outcome added = state.apply(addCfgFormulas(state.lists(), r.formulas));
  EXPECT_EQ(added.topics, std::vector{Topic::formulas}) << "the second half touches the list alone";
  EXPECT_EQ(state.formulas(), (Strings{"01203***010100=01203***050100", F}));
  EXPECT_EQ(state.devices().size(), 2u);
  EXPECT_EQ(state.historySize(), steps + 1);
  state.flush();
  EXPECT_EQ(store.values.at(DEVICES_KEY), devicesToStored(state.devices()));
  EXPECT_EQ(store.values.at(FORMULAS_KEY), formulasToStored(state.formulas()));
  state.undo();
  EXPECT_EQ(state.lists(), before);
  EXPECT_EQ(state.historySize(), steps);

  // "No": the devices alone.
  state.apply(importCfg(state.lists(), smallPanel()).edit);
  EXPECT_EQ(state.historySize(), steps + 1);
  EXPECT_EQ(state.formulas(), before.formulas);
  state.flush();
  EXPECT_EQ(store.values.at(DEVICES_KEY), devicesToStored(state.devices()));

  // All known: nothing added, still one step; the library, as it was, is not
  // written again.
  store.values.erase(DEVICES_KEY);
  CfgImport again = importCfg(state.lists(), smallPanel());
  EXPECT_EQ(again.done, "Импортировано устройств: 0 · пропущено дублей: 2");
  EXPECT_TRUE(state.apply(std::move(again.edit)).changed);
  EXPECT_EQ(state.historySize(), steps + 2);
  state.flush();
  EXPECT_EQ(store.values.count(DEVICES_KEY), 0u);

  EXPECT_FALSE(addCfgFormulas(state.lists(), {}).next) << "nothing to append is no change";
}

}  // namespace
}  // namespace vostrel
