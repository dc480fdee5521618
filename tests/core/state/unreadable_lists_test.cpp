// Stored lists the program cannot read: their text is kept under a side key
// before any save can replace it, and the user is told once.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/state/key_value_store.h"
#include "core/state/stored_form.h"
#include "core/state/unreadable_copy.h"
#include "core/state/working_state.h"

namespace vostrel {
namespace {

// The in-memory store, recording every write of a list or a side key (the
// commit record written after them is the working copy's, tested there) and
// refusing the writes of chosen keys.
class RecordingStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override { return memory.get(key); }
  std::string set(std::string_view key, const std::string& value) override {
    if (key != COMMIT_KEY) writes.emplace_back(key);
    if (refused.contains(std::string(key))) return "QuotaExceededError: The quota has been exceeded.";
    return memory.set(key, value);
  }

  MemoryStore memory;
  // Bound to the map inside memory, which therefore has to be declared first. Tests fill and read
  // the store through it without adding to writes.
  std::map<std::string, std::string>& values = memory.values;
  std::vector<std::string> writes;
  // Keys whose writes fail. Tests empty it midway to let the store work again.
  std::set<std::string> refused;
};

// Written out in full instead of being built from DEVICES_KEY, so that a change of the key or of
// the suffix fails the tests: copies already kept in a store would no longer be found.
const std::string DEV_SIDE = "dahua_devices_v1_unreadable";
const std::string FORM_SIDE = "dahua_formulas_v1_unreadable";
const std::string GOOD_DEVICES = R"([{"id":"d4","name":"дымовой"}])";
const std::string GOOD_FORMULAS = R"(["01203001010100=01203003050100"])";

// The name comes before the id, and the stored text expected further down, {"name":"x","id":"d1"},
// relies on that order.
Device dev(std::string id) { return Device{{"name", "x"}, {"id", std::move(id)}}; }

struct Unreadable {
  const char* text;
  const char* firstLine;  // of the devices notice; the formulas one differs in the list's name only
};

const char* const NOT_JSON =
    "Сохранённый список устройств не удалось прочитать: это не JSON. Работа продолжается с пустым списком "
    "устройств.";
const char* const NOT_LIST =
    "Сохранённый список устройств не удалось прочитать: это не список. Работа продолжается с пустым списком "
    "устройств.";

TEST(UnreadableLists, EachKindOfUnreadableTextIsKeptAsideAndTold) {
  // Three kinds of fault: text that is not JSON, JSON that is not a list, and a list without one
  // usable record. The last row holds for formulas too, as a number, a null and a list are neither
  // records nor texts.
  const Unreadable cases[] = {
      {"not json", NOT_JSON},
      {"[1,", NOT_JSON},
      {"[] x", NOT_JSON},
      {"{}", NOT_LIST},
      {"5", NOT_LIST},
      {"true", NOT_LIST},
      {"\"текст\"", NOT_LIST},
      {"[7,null,[]]", "В сохранённом списке устройств не удалось прочитать записей: 3 из 3. Загружено записей: 0."},
  };
  // Makes the formulas notice out of the devices one. Each grammatical form of the list's name is
  // replaced where it first occurs, which is enough because no line has the same form twice;
  // NOT_JSON, for example, has "список устройств" once and "списком устройств" once.
  auto forFormulas = [](std::string line) {
    for (auto [from, to] : {std::pair<std::string, std::string>{"списком устройств", "списком формул"},
                            {"список устройств", "список формул"},
                            {"списке устройств", "списке формул"}})
      if (auto at = line.find(from); at != std::string::npos) line.replace(at, from.size(), to);
    return line;
  };
  for (const bool devices : {true, false}) {
    const std::string key = devices ? DEVICES_KEY : FORMULAS_KEY;
    const std::string side = devices ? DEV_SIDE : FORM_SIDE;
    for (const Unreadable& c : cases) {
      SCOPED_TRACE(key + " = " + c.text);
      RecordingStore store;
      store.values[DEVICES_KEY] = GOOD_DEVICES;
      store.values[FORMULAS_KEY] = GOOD_FORMULAS;
      // Overwrites one of the two good lists set just above. The other stays readable, which lets
      // the checks below show that a fault in one list does not touch the other.
      store.values[key] = c.text;
      WorkingState state(store);
      const std::string notice = state.load();
      const std::string first = devices ? c.firstLine : forFormulas(c.firstLine);
      EXPECT_EQ(notice, first + "\nКопия сохранённого текста оставлена под ключом «" + side + "».");
      EXPECT_EQ(store.writes, std::vector<std::string>{side}) << "only the copy is written";
      EXPECT_EQ(store.values[side], c.text);
      EXPECT_EQ(store.values[key], c.text) << "the list's own key keeps its text";
      // An empty list; the other one loads as usual.
      EXPECT_EQ(state.devices().size(), devices ? 0u : 1u);
      EXPECT_EQ(state.formulas().size(), devices ? 1u : 0u);
    }
  }
}

TEST(UnreadableLists, RecordsOfTheWrongKindArePassedOverAndTheRestKept) {
  RecordingStore store;
  const std::string devices = R"([{"id":"d4","name":"a"},1,"x",{"id":"d9","zone":3}])";
  const std::string formulas = R"(["f1",7,"f2"])";
  store.values[DEVICES_KEY] = devices;
  store.values[FORMULAS_KEY] = formulas;
  WorkingState state(store);
  EXPECT_EQ(state.load(),
            "В сохранённом списке устройств не удалось прочитать записей: 2 из 4. Загружено записей: 2.\n"
            "Копия сохранённого текста оставлена под ключом «dahua_devices_v1_unreadable».\n\n"
            "В сохранённом списке формул не удалось прочитать записей: 1 из 3. Загружено записей: 2.\n"
            "Копия сохранённого текста оставлена под ключом «dahua_formulas_v1_unreadable».");
  // The number 1 and the text "x" are no records and are passed over, hence 2 of 4. The last entry
  // is a record with one member of another type, so it is kept and its zone 3 becomes the text
  // "3".
  EXPECT_EQ(state.devices(),
            (std::vector<Device>{Device{{"id", "d4"}, {"name", "a"}}, Device{{"id", "d9"}, {"zone", "3"}}}));
  EXPECT_EQ(state.formulas(), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(store.values[DEV_SIDE], devices);
  EXPECT_EQ(store.values[FORM_SIDE], formulas);
  // Asked of a copy, so the state itself is left alone. The highest id among the records that were
  // kept is "d9", which makes the next one "d10".
  EXPECT_EQ(Lists(state.lists()).newId(), "d10");
}

TEST(UnreadableLists, AbsentEmptyAndGoodValuesAreSilent) {
  // Empty as the page has always counted it, a text with nothing in it, and
  // lists that read whole: nothing to keep, nothing to tell.
  for (const char* text :
       {"", "  \n", "null", "false", "0", "0.0", "-0", "\"\"", "[]", " [ ] ", "[{}]", "[{\"a\":[1]}]"}) {
    for (const std::string key : {DEVICES_KEY, FORMULAS_KEY}) {
      // The two texts with objects in them are good device lists but not good formula lists, so
      // they are tried for the devices alone.
      if (key == FORMULAS_KEY && std::string(text).find('{') != std::string::npos) continue;
      SCOPED_TRACE(key + " = " + text);
      RecordingStore store;
      store.values[key] = text;
      WorkingState state(store);
      EXPECT_EQ(state.load(), "");
      EXPECT_TRUE(store.writes.empty());
      // Just the key set above: loading adds neither a side key nor an empty list for the other
      // key.
      EXPECT_EQ(store.values.size(), 1u);
    }
  }
  RecordingStore none;
  WorkingState state(none);
  EXPECT_EQ(state.load(), "");
  EXPECT_TRUE(none.values.empty());
}

TEST(UnreadableLists, TheSameTextIsKeptAndToldOnceAndAnEarlierCopyIsNeverReplaced) {
  // One store outlives several WorkingState objects, and each of them plays one start of the
  // program.
  RecordingStore store;
  store.values[DEVICES_KEY] = "испорчено";
  {
    WorkingState state(store);
    EXPECT_NE(state.load(), "");
  }
  {
    // The next start finds the same text already kept: no write, no notice.
    store.writes.clear();
    WorkingState state(store);
    EXPECT_EQ(state.load(), "");
    EXPECT_TRUE(store.writes.empty());
  }
  // A different unreadable text later: the first copy stays, the new one
  // goes under the next free name; the one after that under the third.
  store.values[DEVICES_KEY] = "испорчено иначе";
  {
    WorkingState state(store);
    EXPECT_EQ(state.load(),
              "Сохранённый список устройств не удалось прочитать: это не JSON. Работа продолжается с пустым "
              "списком устройств.\nКопия сохранённого текста оставлена под ключом «dahua_devices_v1_unreadable_2».");
  }
  store.values[DEVICES_KEY] = "{}";
  {
    // This text fails for another reason, being JSON but no list, yet it takes the next number in
    // the same row of names: the numbering goes by list, not by kind of fault.
    WorkingState state(store);
    EXPECT_NE(state.load().find("«dahua_devices_v1_unreadable_3»"), std::string::npos);
  }
  EXPECT_EQ(store.values[DEV_SIDE], "испорчено");
  EXPECT_EQ(store.values[DEV_SIDE + "_2"], "испорчено иначе");
  EXPECT_EQ(store.values[DEV_SIDE + "_3"], "{}");
  // The second text again: found under its own name, not written once more.
  store.values[DEVICES_KEY] = "испорчено иначе";
  store.writes.clear();
  WorkingState state(store);
  // The text has to be compared with all the copies kept so far. Looking at the first alone, or at
  // the latest, "{}", would miss the match under "_2" and store it a second time.
  EXPECT_EQ(state.load(), "");
  EXPECT_TRUE(store.writes.empty());
}

TEST(UnreadableLists, LaterSavesReplaceTheListButLeaveSideKeysAlone) {
  RecordingStore store;
  store.values[DEVICES_KEY] = "[1,";
  store.values[FORMULAS_KEY] = "{\"f\":1}";
  WorkingState state(store);
  state.load();
  store.writes.clear();
  Lists next = state.lists();
  next.devices.push_back(dev(next.newId()));
  state.apply({next});
  ASSERT_TRUE(state.flush().empty());
  next.formulas.push_back("f");
  state.apply({next});
  ASSERT_TRUE(state.flush().empty());
  state.undo();
  state.flush();
  EXPECT_EQ(store.writes, (std::vector<std::string>{DEVICES_KEY, FORMULAS_KEY, FORMULAS_KEY}))
      << "the undo writes the list it changed";
  EXPECT_EQ(store.values[DEVICES_KEY], R"([{"name":"x","id":"d1"}])");
  EXPECT_EQ(store.values[FORMULAS_KEY], "[]");
  EXPECT_EQ(store.values[DEV_SIDE], "[1,");
  EXPECT_EQ(store.values[FORM_SIDE], "{\"f\":1}");
}

TEST(UnreadableLists, ARefusedCopyIsToldAndTheListsKeyKeptUntilTheListChanges) {
  RecordingStore store;
  store.values[DEVICES_KEY] = "[1,";
  store.values[FORMULAS_KEY] = "[\"f\",2]";
  store.refused = {DEV_SIDE, FORM_SIDE};
  WorkingState state(store);
  EXPECT_EQ(state.load(),
            "Сохранённый список устройств не удалось прочитать: это не JSON. Работа продолжается с пустым списком "
            "устройств.\nКопию сохранённого текста не удалось оставить под ключом «dahua_devices_v1_unreadable»: "
            "хранилище веб-просмотра заполнено (QuotaExceededError: The quota has been exceeded.).\nТекст под ключом «dahua_devices_v1» не будет заменён, "
            "пока список устройств не изменится.\n\n"
            "В сохранённом списке формул не удалось прочитать записей: 1 из 2. Загружено записей: 1.\n"
            "Копию сохранённого текста не удалось оставить под ключом «dahua_formulas_v1_unreadable»: "
            "хранилище веб-просмотра заполнено (QuotaExceededError: The quota has been exceeded.).\nТекст под ключом «dahua_formulas_v1» не будет заменён, "
            "пока список формул не изменится.");
  store.refused.clear();
  store.writes.clear();

  // Changes that store both lists but change only the devices (and undo,
  // which stores both) leave the formulas' key as it was.
  Lists next = state.lists();
  state.apply({next});
  EXPECT_TRUE(state.flush().empty());
  EXPECT_TRUE(store.writes.empty()) << "neither list changed";
  next.devices.push_back(dev(next.newId()));
  state.apply({next});
  state.flush();
  state.undo();
  state.flush();
  EXPECT_EQ(store.writes, (std::vector<std::string>{DEVICES_KEY, DEVICES_KEY}));
  EXPECT_EQ(store.values[DEVICES_KEY], "[]") << "once changed, the list is stored as usual, undo too";
  EXPECT_EQ(store.values[FORMULAS_KEY], "[\"f\",2]");

  // Changing the formulas releases their key.
  next = state.lists();
  next.formulas.push_back("g");
  state.apply({next});
  state.flush();
  EXPECT_EQ(store.values[FORMULAS_KEY], R"(["f","g"])");
  EXPECT_FALSE(store.values.contains(DEV_SIDE));
}

TEST(UnreadableLists, ARefusedCopyIsTriedAndToldAgainAtTheNextStart) {
  RecordingStore store;
  store.values[DEVICES_KEY] = "oops";
  store.refused = {DEV_SIDE};
  // Nothing could be kept at this first start, so the next one finds no copy that matches the
  // text. It tries the same side key again and tells the user again, where a kept copy would have
  // made it silent.
  EXPECT_NE(WorkingState(store).load(), "");
  store.refused.clear();
  WorkingState again(store);
  EXPECT_NE(again.load().find("Копия сохранённого текста оставлена"), std::string::npos);
  EXPECT_EQ(store.values[DEV_SIDE], "oops");
}

}  // namespace
}  // namespace vostrel
