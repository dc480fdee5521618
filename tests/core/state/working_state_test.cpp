#include "core/state/working_state.h"

#include <gtest/gtest.h>

#include "core/state/stored_form.h"

namespace vostrel {
namespace {

// Name comes first and id last, so a record built by hand with another order shows whether member
// order survives storing and undo.
Device formDevice(std::string name, std::string id) {
  // The order the device form gives its records.
  return Device{{"name", std::move(name)}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                {"addr", "001"},           {"type", "01"},   {"id", std::move(id)}};
}

// Replaces the lists the way every change does, and writes what changed as
// the page does once the change is drawn.
Outcome replace(WorkingState& state, Lists next) {
  Outcome o = state.apply({std::move(next)});
  EXPECT_TRUE(state.flush().empty());
  return o;
}

void addDevice(WorkingState& state, const std::string& name) {
  Lists next = state.lists();
  next.devices.push_back(formDevice(name, next.newId()));
  ASSERT_TRUE(replace(state, std::move(next)).changed);
}

// Asks a temporary copy, because newId moves the sequence on. The state's own sequence stays put,
// so a test can ask repeatedly without using up ids.
std::string nextId(const WorkingState& state) { return Lists(state.lists()).newId(); }

TEST(WorkingState, FirstStartIsEmptyAndHasNothingToUndo) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  EXPECT_TRUE(state.devices().empty());
  EXPECT_TRUE(state.formulas().empty());
  EXPECT_EQ(nextId(state), "d1");
  const Outcome r = state.undo();
  EXPECT_FALSE(r.changed);
  EXPECT_TRUE(r.topics.empty());
  EXPECT_EQ(r.toast, "Нечего отменять");
  EXPECT_TRUE(store.values.empty()) << "loading and a refused undo write nothing";
}

TEST(WorkingState, StoredFormIsCompactKeepsLettersAndMemberOrder) {
  MemoryStore store;
  WorkingState state(store);
  Lists next;
  next.devices.push_back(formDevice("Датчик <коридор> & \"3эт\"", "d1"));
  // Here id leads and name comes last, the reverse of formDevice, so a writer that sorted members
  // or used one fixed order would fail the comparison below.
  next.devices.push_back(Device{{"id", "d2"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "**"},
                                {"addr", "*"}, {"type", "05"}, {"name", "зона ** оповещатель"}});
  // The second formula holds a real tab character; in the stored text it must appear as the two
  // characters backslash and t.
  next.formulas = {"01203001010100=01203003050100", "a\tb"};
  ASSERT_TRUE(replace(state, next).changed);
  // The raw strings pin the exact bytes: no spaces between tokens, quotes escaped, while Cyrillic
  // letters, angle brackets and the ampersand stay as they are.
  EXPECT_EQ(store.values[DEVICES_KEY],
            R"([{"name":"Датчик <коридор> & \"3эт\"","ppkp":"01","shs":"2","zone":"03","addr":"001","type":"01","id":"d1"},)"
            R"({"id":"d2","ppkp":"01","shs":"2","zone":"**","addr":"*","type":"05","name":"зона ** оповещатель"}])");
  EXPECT_EQ(store.values[FORMULAS_KEY], R"(["01203001010100=01203003050100","a\tb"])");

  // Read back by a new start: the same records, members in the same order.
  WorkingState again(store);
  again.load();
  EXPECT_EQ(again.devices(), state.devices());
  EXPECT_EQ(again.formulas(), state.formulas());
  EXPECT_EQ(devicesToStored(again.devices()), store.values[DEVICES_KEY]);
}

TEST(WorkingState, UnreadableStoredValuesGiveEmptyListsWhileTheOtherLoads) {
  // The first two values fail to parse; the others are valid JSON but not arrays. Both kinds must
  // end as an empty device list without stopping the formulas from loading.
  for (const char* bad : {"not json", "[1,", "null", "false", "0", "\"\"", "{}", "{\"a\":1}", "5", "\"text\""}) {
    MemoryStore store;
    store.values[DEVICES_KEY] = bad;
    store.values[FORMULAS_KEY] = R"(["01203001010100=01203003050100"])";
    WorkingState state(store);
    state.load();
    EXPECT_TRUE(state.devices().empty()) << bad;
    EXPECT_EQ(state.formulas().size(), 1u) << bad;
    EXPECT_EQ(store.values[DEVICES_KEY], bad) << "nothing is written back on load";
    EXPECT_EQ(nextId(state), "d1");
  }
}

TEST(WorkingState, ElementsOfTheWrongKindArePassedOverAndOthersKept) {
  MemoryStore store;
  // Only the object survives from the device array. Its numeric zone 3 is kept as the text "3", so
  // a record's members are text however they were stored.
  store.values[DEVICES_KEY] = R"([1,null,"x",{"id":"d4","name":"a","zone":3},[]])";
  store.values[FORMULAS_KEY] = R"(["f1",7,null,"f2"])";
  WorkingState state(store);
  state.load();
  ASSERT_EQ(state.devices().size(), 1u);
  EXPECT_EQ(state.devices()[0], (Device{{"id", "d4"}, {"name", "a"}, {"zone", "3"}}));
  EXPECT_EQ(state.formulas(), (std::vector<std::string>{"f1", "f2"}));
  // The sequence starts after the surviving record: d4 gives d5.
  EXPECT_EQ(nextId(state), "d5");
}

TEST(WorkingState, SequenceContinuesPastStoredIdentifiers) {
  MemoryStore store;
  // Identifiers compare by number, not as text: the highest is 10, so the next is d11, whereas
  // text order would put d7 last and lead to d8, then on to a duplicate d10. A record without an
  // id, or with dx, does not count.
  store.values[DEVICES_KEY] = R"([{"id":"d3"},{"id":"d10"},{"id":"d7"},{"name":"no id"},{"id":"dx"}])";
  WorkingState state(store);
  state.load();
  Lists next = state.lists();
  EXPECT_EQ(next.newId(), "d11");
  EXPECT_EQ(next.newId(), "d12");
}

TEST(WorkingState, UndoRestoresListsAndSequenceAndStoresBoth) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  for (int i = 1; i <= 4; ++i) addDevice(state, "dev" + std::to_string(i));
  addDevice(state, "fifth");
  EXPECT_EQ(state.devices().back().get("id"), "d5");
  store.values[FORMULAS_KEY] = "stale";

  const Outcome r = state.undo();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.toast, "Отменено");
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(r.topics, std::vector<Topic>{Topic::devices}) << "undoing a device change tells the library alone";
  EXPECT_EQ(state.devices().size(), 4u);
  EXPECT_EQ(store.values[DEVICES_KEY], devicesToStored(state.devices()));
  EXPECT_EQ(store.values[FORMULAS_KEY], "stale") << "undo writes only the list it changed";
  EXPECT_EQ(nextId(state), "d5") << "the sequence goes back with the snapshot";
}

TEST(WorkingState, RedoBringsBackWhatUndoTookUntilANewChange) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  const Outcome none = state.redo();
  EXPECT_FALSE(none.changed);
  EXPECT_EQ(none.toast, "Нечего возвращать");
  for (int i = 1; i <= 3; ++i) addDevice(state, "dev" + std::to_string(i));
  state.undo();
  state.undo();
  ASSERT_EQ(state.devices().size(), 1u);
  store.values[FORMULAS_KEY] = "stale";

  const Outcome r = state.redo();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(r.toast, "Возвращено");
  EXPECT_EQ(r.topics, std::vector<Topic>{Topic::devices});
  EXPECT_EQ(state.devices().size(), 2u);
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(store.values[DEVICES_KEY], devicesToStored(state.devices()));
  EXPECT_EQ(store.values[FORMULAS_KEY], "stale") << "redo writes only the list it changed";
  EXPECT_EQ(nextId(state), "d3") << "the sequence comes back with the state";
  // Undo and redo go back and forth over the same states.
  state.undo();
  EXPECT_EQ(state.devices().size(), 1u);
  state.redo();
  state.redo();
  EXPECT_EQ(state.devices().size(), 3u);
  EXPECT_EQ(state.redo().toast, "Нечего возвращать");

  // A new change empties what redo could bring back.
  state.undo();
  addDevice(state, "new");
  EXPECT_EQ(state.redoSize(), 0u);
  EXPECT_FALSE(state.redo().changed);
  EXPECT_EQ(state.devices().back().get("name"), "new");
  EXPECT_EQ(state.historySize(), 3u);
}

TEST(WorkingState, HistoryHoldsFiftyChanges) {
  MemoryStore store;
  WorkingState state(store);
  // Each change saves the state before it, so the 51 snapshots would hold 0 to 50 devices. The
  // limit drops the oldest, the empty one.
  for (int i = 1; i <= 51; ++i) addDevice(state, "dev" + std::to_string(i));
  EXPECT_EQ(state.historySize(), HISTORY_LIMIT);
  for (int i = 1; i <= 50; ++i) {
    const Outcome r = state.undo();
    ASSERT_TRUE(r.changed) << i;
    // After undo number i, 51 - i devices remain: 50 after the first undo, 1 after the fiftieth.
    EXPECT_EQ(state.devices().size(), static_cast<std::size_t>(51 - i));
  }
  // Back to the state just after the first change, whose own snapshot was
  // pushed out by the 51st.
  ASSERT_EQ(state.devices().size(), 1u);
  EXPECT_EQ(state.devices()[0].get("name"), "dev1");
  const Outcome last = state.undo();
  EXPECT_FALSE(last.changed);
  EXPECT_EQ(last.toast, "Нечего отменять");
  EXPECT_EQ(state.devices().size(), 1u);
}

TEST(WorkingState, UndoKeepsMemberOrderOfEveryRecord) {
  MemoryStore store;
  WorkingState state(store);
  // Leads with ppkp rather than name, so the list to be restored mixes two member orders and each
  // record has to keep its own.
  const Device panel{{"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"},
                     {"type", "01"}, {"name", "дымовой 001"}, {"id", "d1"}};
  Lists first;
  first.devices = {panel, formDevice("x", "d2")};
  replace(state, first);
  Lists second;
  second.devices = {formDevice("y", "d3")};
  replace(state, second);
  state.undo();
  ASSERT_EQ(state.devices().size(), 2u);
  EXPECT_EQ(state.devices()[0], panel);
  EXPECT_EQ(state.devices()[0].members().front().first, "ppkp");
  EXPECT_EQ(state.devices()[1].members().front().first, "name");
}

TEST(WorkingState, RefusedWriteIsReportedOnceForTheChangeAndMemoryKept) {
  MemoryStore store;
  WorkingState state(store);
  store.refusal = "QuotaExceededError: The quota has been exceeded.";
  Lists next = state.lists();
  next.devices.push_back(formDevice("a", next.newId()));
  next.formulas.push_back("f");
  const Outcome o = state.apply({next});
  state.renameSite("Школа");
  EXPECT_TRUE(o.changed);
  EXPECT_EQ(state.flush(), std::vector<std::string>{
                               "Рабочая копия не сохранена: хранилище веб-просмотра заполнено (QuotaExceededError: The "
                               "quota has been exceeded.). Не сохранено: список устройств, список формул, сведения об "
                               "объекте (имя, файл, отметка о сохранении).\nИзменения остаются в программе до её "
                               "закрытия. Сохраните объект в файл."});
  EXPECT_EQ(state.devices().size(), 1u) << "memory keeps the change";
  EXPECT_TRUE(state.flush().empty()) << "a refusal is told once";

  const Outcome r = state.undo();
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(state.flush().size(), 1u);
  EXPECT_TRUE(state.devices().empty()) << "the undo itself still happens";
}

TEST(WorkingState, ARefusedEditTakesNoSnapshotAndWritesNothing) {
  MemoryStore store;
  WorkingState state(store);
  const Outcome o = state.apply(refuse("Проверьте: имя"));
  EXPECT_FALSE(o.changed);
  EXPECT_EQ(o.toast, "Проверьте: имя");
  EXPECT_TRUE(o.topics.empty());
  EXPECT_EQ(state.historySize(), 0u);
  EXPECT_TRUE(store.values.empty());
}

TEST(WorkingState, AnEditThatChangesNothingStillTakesOneUndoStepAndTellsAndStoresNothing) {
  MemoryStore store;
  WorkingState state(store);
  const std::uint64_t before = state.version();
  const Outcome o = state.apply({state.lists()});
  EXPECT_TRUE(o.changed);
  EXPECT_TRUE(o.topics.empty());
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(state.historySize(), 1u);
  EXPECT_EQ(store.values.count(DEVICES_KEY), 0u);
  EXPECT_EQ(store.values.count(FORMULAS_KEY), 0u);
  EXPECT_GT(state.version(), before);
}

// An outcome names what differs from the lists before, whatever the
// operation: the library, the formula list, both or neither, and the
// editor's rows when the operation gives new ones; a refused change names
// nothing. Only what it names is written.
TEST(WorkingState, AnOutcomesTopicsAreTheListsThatDiffer) {
  using Topics = std::vector<Topic>;
  struct Case {
    bool devices, formulas, rows;
    Topics told;
  } cases[] = {
      {false, false, false, {}},
      {false, true, false, {Topic::formulas}},
      {true, false, false, {Topic::devices}},
      {true, true, false, {Topic::devices, Topic::formulas}},
      {false, false, true, {Topic::rows}},
      {true, true, true, {Topic::devices, Topic::formulas, Topic::rows}},
  };
  for (const Case& c : cases) {
    MemoryStore store;
    WorkingState state(store);
    Lists next = state.lists();
    if (c.devices) next.devices.push_back(formDevice("a", next.newId()));
    if (c.formulas) next.formulas.push_back("f");
    // A list copied and edited back to what it was is no change either.
    if (!c.formulas) next.formulas.edit();
    Edit e{next};
    e.rows = c.rows;
    EXPECT_EQ(state.apply(std::move(e)).topics, c.told) << c.devices << c.formulas << c.rows;
    EXPECT_TRUE(state.flush().empty());
    EXPECT_EQ(store.values.count(DEVICES_KEY), c.devices ? 1u : 0u);
    EXPECT_EQ(store.values.count(FORMULAS_KEY), c.formulas ? 1u : 0u);
  }
  MemoryStore store;
  WorkingState state(store);
  EXPECT_TRUE(state.apply(refuse("нет")).topics.empty());
  Edit second{state.lists(), "", /*sameStep=*/true};
  EXPECT_TRUE(state.apply(std::move(second)).topics.empty());
  // Another site's lists are both written and told, with the site.
  EXPECT_EQ(state.replaceAll({}, {}).topics, (Topics{Topic::devices, Topic::formulas, Topic::site}));
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(store.values[FORMULAS_KEY], "[]");
  EXPECT_EQ(store.values[DEVICES_KEY], "[]");
}

TEST(WorkingState, TheSecondHalfOfAChangeIsUndoneWithTheFirst) {
  MemoryStore store;
  WorkingState state(store);
  addDevice(state, "a");
  Lists more = state.lists();
  more.formulas = {"f"};
  Edit second{more, "", /*sameStep=*/true};
  EXPECT_TRUE(state.apply(std::move(second)).changed);
  EXPECT_EQ(state.historySize(), 1u);
  state.undo();
  EXPECT_EQ(state.lists(), Lists{});
}

TEST(WorkingState, UndoReadsBackAndStoresOnlyTheListThatChanged) {
  MemoryStore store;
  WorkingState state(store);
  Lists first;
  first.devices = {formDevice("a", "d1")};
  first.formulas = {"f1", "f2"};
  first.seq = 2;
  replace(state, first);
  addDevice(state, "b");
  store.values.clear();
  const Outcome o = state.undo();
  EXPECT_TRUE(o.changed);
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(state.lists(), first);
  EXPECT_EQ(store.values[DEVICES_KEY], devicesToStored(first.devices));
  EXPECT_EQ(store.values.count(FORMULAS_KEY), 0u);
  // A formula change undone tells the formula list alone.
  Lists more = state.lists();
  more.formulas.push_back("f3");
  replace(state, more);
  EXPECT_EQ(state.undo().topics, std::vector<Topic>{Topic::formulas});
  EXPECT_EQ(state.redo().topics, std::vector<Topic>{Topic::formulas});
  state.undo();
  state.flush();
  // Back past the first change: both lists empty again.
  state.undo();
  state.flush();
  EXPECT_EQ(state.lists(), Lists{});
  EXPECT_EQ(store.values[FORMULAS_KEY], "[]");
}

// The store is written when the page flushes, not by the change itself:
// changes of one moment are written once, each list in its latest form, and
// a list no change touched is not written.
TEST(WorkingState, ChangesAreWrittenAtTheFlushOnceEachInTheirLatestForm) {
  MemoryStore store;
  WorkingState state(store);
  Lists next = state.lists();
  next.devices.push_back(formDevice("a", next.newId()));
  state.apply({next});
  EXPECT_TRUE(state.unflushed());
  EXPECT_TRUE(store.values.empty()) << "nothing is written before the flush";
  next.devices.push_back(formDevice("b", next.newId()));
  state.apply({next});
  EXPECT_TRUE(state.flush().empty());
  EXPECT_FALSE(state.unflushed());
  EXPECT_EQ(store.values[DEVICES_KEY], devicesToStored(next.devices));
  EXPECT_EQ(store.values.count(FORMULAS_KEY), 0u);
  store.values.clear();
  EXPECT_TRUE(state.flush().empty());
  EXPECT_TRUE(store.values.empty()) << "a second flush writes nothing";
}

// Views of one list hold while only the other changes: each list's version
// moves with its own changes, undo and redo included, and with a load.
TEST(WorkingState, EachListsVersionMovesOnlyWithItsOwnChanges) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  const auto versions = [&] { return std::pair{state.devicesVersion(), state.formulasVersion()}; };
  const auto start = versions();
  addDevice(state, "a");
  const auto afterDevice = versions();
  EXPECT_GT(afterDevice.first, start.first);
  EXPECT_EQ(afterDevice.second, start.second);
  Lists next = state.lists();
  next.formulas = {"f"};
  replace(state, next);
  EXPECT_EQ(state.devicesVersion(), afterDevice.first);
  EXPECT_GT(state.formulasVersion(), afterDevice.second);
  const auto afterFormula = versions();
  replace(state, state.lists());
  EXPECT_EQ(versions(), afterFormula) << "a change that leaves both lists as they were";
  state.undo();
  EXPECT_EQ(state.devicesVersion(), afterFormula.first) << "undo of an unchanging change";
  state.undo();
  EXPECT_EQ(state.devicesVersion(), afterFormula.first);
  EXPECT_GT(state.formulasVersion(), afterFormula.second);
  const auto beforeRedo = versions();
  state.undo();
  EXPECT_GT(state.devicesVersion(), beforeRedo.first);
  EXPECT_EQ(state.formulasVersion(), beforeRedo.second);
  state.load();
  EXPECT_EQ(state.devicesVersion(), state.version());
  EXPECT_EQ(state.formulasVersion(), state.version());
}

// A formula change copies no text: the formulas it left as they were share
// their storage with the list before it, which undo gives back exactly, and
// the list as plain texts follows every version.
TEST(WorkingState, AFormulaChangeSharesTheTextsItLeftAndUndoGivesTheListBackExactly) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  const std::vector<std::string> texts{"f1", "f2", "f3", "f4"};
  Lists next = state.lists();
  next.formulas = texts;
  replace(state, next);
  const Lists before = state.lists();
  next = state.lists();
  next.formulas.erase(next.formulas.begin() + 1);
  next.formulas.push_back("f5");
  replace(state, next);
  const std::vector<SharedText>& now = state.lists().formulas;
  ASSERT_EQ(now.size(), 4u);
  for (const auto& [kept, was] : {std::pair{0, 0}, {1, 2}, {2, 3}})
    EXPECT_TRUE(now[kept].sharedWith(before.formulas[was])) << "formula " << was + 1 << " is not copied";
  EXPECT_EQ(state.formulas(), (std::vector<std::string>{"f1", "f3", "f4", "f5"}));
  EXPECT_EQ(store.values[FORMULAS_KEY], formulasToStored(state.formulas()));

  state.undo();
  EXPECT_EQ(state.formulas(), texts);
  EXPECT_TRUE(state.lists().formulas.sharedWith(before.formulas)) << "undo gives back the very list";
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(store.values[FORMULAS_KEY], formulasToStored(texts));
  state.redo();
  EXPECT_EQ(state.formulas(), (std::vector<std::string>{"f1", "f3", "f4", "f5"}));
}

}  // namespace
}  // namespace vostrel
