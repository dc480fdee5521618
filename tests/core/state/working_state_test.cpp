#include "core/state/working_state.h"

#include <gtest/gtest.h>

#include "core/state/stored_form.h"

namespace vostrel {
namespace {

Device formDevice(std::string name, std::string id) {
  // The order the device form gives its records.
  return Device{{"name", std::move(name)}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                {"addr", "001"},           {"type", "01"},   {"id", std::move(id)}};
}

// One change done the way every change is: snapshot, change, store.
void addDevice(WorkingState& state, const std::string& name) {
  state.snapshot();
  state.devices().push_back(formDevice(name, state.newId()));
  ASSERT_FALSE(state.saveDev());
}

TEST(WorkingState, FirstStartIsEmptyAndHasNothingToUndo) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  EXPECT_TRUE(state.devices().empty());
  EXPECT_TRUE(state.formulas().empty());
  EXPECT_EQ(state.newId(), "d1");
  const UndoResult r = state.undo();
  EXPECT_FALSE(r.restored);
  EXPECT_EQ(r.toast, "Нечего отменять");
  EXPECT_TRUE(store.values.empty()) << "loading and a refused undo write nothing";
}

TEST(WorkingState, StoredFormIsCompactKeepsLettersAndMemberOrder) {
  MemoryStore store;
  WorkingState state(store);
  state.devices().push_back(formDevice("Датчик <коридор> & \"3эт\"", "d1"));
  state.devices().push_back(Device{{"id", "d2"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "**"},
                                   {"addr", "*"}, {"type", "05"}, {"name", "зона ** оповещатель"}});
  state.formulas() = {"01203001010100=01203003050100", "a\tb"};
  ASSERT_FALSE(state.saveDev());
  ASSERT_FALSE(state.saveForm());
  EXPECT_EQ(store.values[DEVICES_KEY],
            R"([{"name":"Датчик <коридор> & \"3эт\"","ppkp":"01","shs":"2","zone":"03","addr":"001","type":"01","id":"d1"},)"
            R"({"id":"d2","ppkp":"01","shs":"2","zone":"**","addr":"*","type":"05","name":"зона ** оповещатель"}])");
  EXPECT_EQ(store.values[FORMULAS_KEY], R"(["01203001010100=01203003050100","a\tb"])");

  // Read back by a new start: the same records, members in the same order.
  WorkingState again(store);
  again.load();
  EXPECT_EQ(again.devices(), state.devices());
  EXPECT_EQ(again.formulas(), state.formulas());
  ASSERT_FALSE(again.saveDev());
  EXPECT_EQ(store.values[DEVICES_KEY], devicesToStored(state.devices()));
}

TEST(WorkingState, UnreadableStoredValuesGiveEmptyListsSilently) {
  for (const char* bad : {"not json", "[1,", "null", "false", "0", "\"\"", "{}", "{\"a\":1}", "5", "\"text\""}) {
    MemoryStore store;
    store.values[DEVICES_KEY] = bad;
    store.values[FORMULAS_KEY] = R"(["01203001010100=01203003050100"])";
    WorkingState state(store);
    state.load();
    EXPECT_TRUE(state.devices().empty()) << bad;
    EXPECT_EQ(state.formulas().size(), 1u) << bad;
    EXPECT_EQ(store.values[DEVICES_KEY], bad) << "nothing is written back on load";
    EXPECT_EQ(state.newId(), "d1");
  }
}

TEST(WorkingState, ElementsOfTheWrongKindArePassedOverAndOthersKept) {
  MemoryStore store;
  store.values[DEVICES_KEY] = R"([1,null,"x",{"id":"d4","name":"a","zone":3},[]])";
  store.values[FORMULAS_KEY] = R"(["f1",7,null,"f2"])";
  WorkingState state(store);
  state.load();
  ASSERT_EQ(state.devices().size(), 1u);
  EXPECT_EQ(state.devices()[0], (Device{{"id", "d4"}, {"name", "a"}, {"zone", "3"}}));
  EXPECT_EQ(state.formulas(), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(state.newId(), "d5");
}

TEST(WorkingState, SequenceContinuesPastStoredIdentifiers) {
  MemoryStore store;
  store.values[DEVICES_KEY] = R"([{"id":"d3"},{"id":"d10"},{"id":"d7"},{"name":"no id"},{"id":"dx"}])";
  WorkingState state(store);
  state.load();
  EXPECT_EQ(state.newId(), "d11");
  EXPECT_EQ(state.newId(), "d12");
}

TEST(WorkingState, UndoRestoresListsAndSequenceAndStoresBoth) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  for (int i = 1; i <= 4; ++i) addDevice(state, "dev" + std::to_string(i));
  addDevice(state, "fifth");
  EXPECT_EQ(state.devices().back().get("id"), "d5");
  store.values[FORMULAS_KEY] = "stale";

  const UndoResult r = state.undo();
  EXPECT_TRUE(r.restored);
  EXPECT_EQ(r.toast, "Отменено");
  EXPECT_TRUE(r.refusals.empty());
  EXPECT_EQ(state.devices().size(), 4u);
  EXPECT_EQ(store.values[DEVICES_KEY], devicesToStored(state.devices()));
  EXPECT_EQ(store.values[FORMULAS_KEY], "[]") << "undo stores both lists";
  EXPECT_EQ(state.newId(), "d5") << "the sequence goes back with the snapshot";
}

TEST(WorkingState, HistoryHoldsFiftyChanges) {
  MemoryStore store;
  WorkingState state(store);
  for (int i = 1; i <= 51; ++i) addDevice(state, "dev" + std::to_string(i));
  EXPECT_EQ(state.historySize(), HISTORY_LIMIT);
  for (int i = 1; i <= 50; ++i) {
    const UndoResult r = state.undo();
    ASSERT_TRUE(r.restored) << i;
    EXPECT_EQ(state.devices().size(), static_cast<std::size_t>(51 - i));
  }
  // Back to the state just after the first change, whose own snapshot was
  // pushed out by the 51st.
  ASSERT_EQ(state.devices().size(), 1u);
  EXPECT_EQ(state.devices()[0].get("name"), "dev1");
  const UndoResult last = state.undo();
  EXPECT_FALSE(last.restored);
  EXPECT_EQ(last.toast, "Нечего отменять");
  EXPECT_EQ(state.devices().size(), 1u);
}

TEST(WorkingState, UndoKeepsMemberOrderOfEveryRecord) {
  MemoryStore store;
  WorkingState state(store);
  const Device panel{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"},
                     {"type", "01"}, {"name", "дымовой 001"}, {"id", "d1"}};
  state.devices() = {panel, formDevice("x", "d2")};
  state.snapshot();
  state.devices().clear();
  state.devices().push_back(formDevice("y", "d3"));
  state.undo();
  ASSERT_EQ(state.devices().size(), 2u);
  EXPECT_EQ(state.devices()[0], panel);
  EXPECT_EQ(state.devices()[0].members().front().first, "ppkp");
  EXPECT_EQ(state.devices()[1].members().front().first, "name");
}

TEST(WorkingState, RefusedWriteIsReportedAndMemoryKept) {
  MemoryStore store;
  WorkingState state(store);
  store.refusal = "QuotaExceededError: The quota has been exceeded.";
  state.snapshot();
  state.devices().push_back(formDevice("a", state.newId()));
  const auto refusal = state.saveDev();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(*refusal,
            "Список устройств не сохранён: QuotaExceededError: The quota has been exceeded.\n"
            "Изменения остаются в программе до её закрытия.");
  EXPECT_EQ(state.devices().size(), 1u);
  EXPECT_TRUE(state.saveForm()->starts_with("Список формул не сохранён: QuotaExceededError"));

  const UndoResult r = state.undo();
  EXPECT_TRUE(r.restored);
  EXPECT_EQ(r.refusals.size(), 2u);
  EXPECT_TRUE(state.devices().empty()) << "the undo itself still happens";
}

TEST(WorkingState, SnapshotWithoutSequenceLeavesItAlone) {
  auto s = snapshotFromText(R"({"d":[{"id":"d9"}],"f":["x"],"s":0})");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->seq, 0u);
  EXPECT_EQ(snapshotToText({{Device{{"id", "d1"}}}, {"f"}, 2}), R"({"d":[{"id":"d1"}],"f":["f"],"s":2})");
}

}  // namespace
}  // namespace vostrel
