#include "core/state/working_copy.h"

#include <gtest/gtest.h>

#include <set>

#include "core/state/working_state.h"

namespace vostrel {
namespace {

Device dev(std::string id) { return Device{{"name", "Датчик"}, {"zone", "03"}, {"id", std::move(id)}}; }

// A store that refuses the keys named, as a full web view store does.
class RefusingStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override { return memory.get(key); }
  std::string set(std::string_view key, const std::string& value) override {
    if (refused.contains(std::string(key))) return "QuotaExceededError: The quota has been exceeded.";
    return memory.set(key, value);
  }
  MemoryStore memory;
  std::map<std::string, std::string>& values = memory.values;
  std::set<std::string> refused;
};

// One change of both lists and the site's name, flushed.
std::vector<std::string> change(WorkingState& state, const std::string& id, const std::string& name) {
  Lists next = state.lists();
  next.devices.push_back(dev(id));
  next.formulas.push_back("f" + id);
  state.apply({next});
  state.renameSite(name);
  return state.flush();
}

// The stored record of a site of that name, never saved.
std::string recordOf(std::string name) {
  KeptSite kept;
  kept.site.name = std::move(name);
  return siteRecordText(kept);
}

struct Start {
  std::string notice;
  bool whole;
  std::size_t devices;
};
Start startOn(KeyValueStore& store, const std::optional<Unstored>& unstored = std::nullopt) {
  WorkingState state(store);
  std::string notice = state.load(unstored);
  return {notice, state.loadedWhole(), state.devices().size()};
}

TEST(WorkingCopy, AUnitStoredWholeStartsWholeAndTheCommitRecordComesLast) {
  MemoryStore store;
  WorkingState state(store);
  ASSERT_TRUE(change(state, "d1", "Школа").empty());
  EXPECT_EQ(store.values[SITE_KEY], recordOf("Школа"));
  EXPECT_EQ(store.values[COMMIT_KEY], commitRecord(1, {textHash(store.values[DEVICES_KEY]),
                                                      textHash(store.values[FORMULAS_KEY]),
                                                      textHash(store.values[SITE_KEY])}));
  const Start again = startOn(store);
  EXPECT_EQ(again.notice, "");
  EXPECT_TRUE(again.whole);
  EXPECT_EQ(again.devices, 1u);
}

// Each way a start can find the keys not stored together, and the ways that
// are not torn.
TEST(WorkingCopy, ATornUnitIsToldWithWhatItLacksAndIsNotWhole) {
  MemoryStore saved;
  {
    WorkingState state(saved);
    change(state, "d1", "A");
    change(state, "d2", "B");
  }
  MemoryStore older;
  {
    WorkingState state(older);
    change(state, "d1", "A");
  }
  const std::string SUFFIX = ". Сохраните объект в файл.";
  const std::string LEAD = "Рабочая копия не была сохранена полностью: ";
  struct Case {
    const char* what;
    std::vector<const char*> fromOlder;  // keys holding the earlier unit's text
    std::optional<std::string> commit;   // a commit record put in place, when set
    bool dropCommit;
    std::string notice;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"all of one unit", {}, std::nullopt, false, "", true},
      {"all of the earlier unit", {DEVICES_KEY, FORMULAS_KEY, SITE_KEY, COMMIT_KEY}, std::nullopt, false, "", true},
      {"new library, old formulas", {FORMULAS_KEY}, std::nullopt, false, LEAD + "список формул" + SUFFIX, false},
      {"old lists, new record", {DEVICES_KEY, FORMULAS_KEY}, std::nullopt, false,
       LEAD + "список устройств, список формул" + SUFFIX, false},
      {"new texts, old commit", {COMMIT_KEY}, std::nullopt, false,
       LEAD + "список устройств, список формул, сведения об объекте (имя, файл, отметка о сохранении)" + SUFFIX, false},
      {"a commit record that is no record", {}, std::string("{\"g\":"), false,
       LEAD + "список устройств, список формул, сведения об объекте (имя, файл, отметка о сохранении)" + SUFFIX, false},
      // Written before commit records were kept: nothing to check it by, so
      // nothing is told, but its saved mark is not believed.
      {"no commit record", {}, std::nullopt, true, "", false},
  };
  for (const Case& c : cases) {
    MemoryStore store = saved;
    for (const char* key : c.fromOlder) store.values[key] = older.values[key];
    if (c.commit) store.values[COMMIT_KEY] = *c.commit;
    if (c.dropCommit) store.values.erase(COMMIT_KEY);
    const Start s = startOn(store);
    EXPECT_EQ(s.notice, c.notice) << c.what;
    EXPECT_EQ(s.whole, c.whole) << c.what;
    // A torn copy is stored again as the unit it now is: told once.
    WorkingState state(store);
    state.load();
    state.flush();
    EXPECT_EQ(startOn(store).notice, "") << c.what;
  }
  MemoryStore empty;
  EXPECT_TRUE(startOn(empty).whole) << "a first start";
}

TEST(WorkingCopy, ARefusedPartIsToldOnceAndTheNextStartFindsTheUnitTorn) {
  for (const char* key : {FORMULAS_KEY, COMMIT_KEY}) {
    RefusingStore store;
    WorkingState state(store);
    ASSERT_TRUE(change(state, "d1", "A").empty());
    store.refused = {key};
    const std::vector<std::string> told = change(state, "d2", "B");
    ASSERT_EQ(told.size(), 1u) << key;
    const std::string expected = key == std::string(FORMULAS_KEY)
                                     ? "Не сохранено: список формул.\n"
                                     : "Не сохранено: список устройств, список формул, сведения об объекте";
    EXPECT_NE(told[0].find(expected), std::string::npos) << told[0];
    EXPECT_TRUE(told[0].starts_with("Рабочая копия не сохранена: хранилище веб-просмотра заполнено (QuotaExceededError"));
    const Start s = startOn(store);
    EXPECT_FALSE(s.whole) << key;
    EXPECT_TRUE(s.notice.starts_with("Рабочая копия не была сохранена полностью: ")) << key;
  }
}

TEST(WorkingCopy, TheFileFormReadsBackAsTheSameTexts) {
  const std::map<std::string, std::string> texts{
      {DEVICES_KEY, R"([{"name":"Дым \"холл\"","id":"d1"}])"}, {FORMULAS_KEY, "[\"a\\tb\"]"}, {SITE_KEY, "{}"}};
  const std::string file = workingCopyFileText(texts);
  EXPECT_TRUE(file.starts_with(R"({"format":"vostrel-working-copy","version":1,"texts":{)"));
  const WorkingCopyFile read = readWorkingCopyFile(file);
  EXPECT_TRUE(read.readable);
  EXPECT_EQ(read.texts, texts);
  EXPECT_EQ(unreadableFileNotice("Permission denied", "working_copy.unreadable.json"),
            "Файл рабочей копии не прочитан (Permission denied). Он оставлен в папке данных программы под именем "
            "«working_copy.unreadable.json». Работа начата с пустыми списками; откройте объект из его файла.");
  for (const char* bad : {"", "[]", R"({"format":"vostrel-site","texts":{}})", R"({"format":"vostrel-working-copy"})",
                          "{\"format\":\"vostrel-working-copy\",\"texts\":{"})
    EXPECT_FALSE(readWorkingCopyFile(bad).readable) << bad;
}

// In the program the unit is one file: a write the shell could not make
// leaves the file before it, and the marker noted beside it tells the next
// start what the file lacks.
TEST(WorkingCopy, AFailedFileWriteIsToldOnceAndMarksTheNextStart) {
  FileUnitStore file;
  WorkingState state(file);
  state.load();
  change(state, "d1", "A");
  const std::string written = *file.fileText();
  state.unitWritten(state.generation());
  EXPECT_FALSE(file.fileText()) << "nothing new to write";

  Lists next = state.lists();
  next.formulas.push_back("f9");
  state.apply({next});
  ASSERT_TRUE(state.flush().empty());
  ASSERT_TRUE(file.fileText());
  const auto failure = state.unitFailed(state.generation(), "No space left on device");
  EXPECT_EQ(failure.notice,
            "Рабочая копия не сохранена: запись не удалась (No space left on device). Не сохранено: список формул.\n"
            "Изменения остаются в программе до её закрытия. Сохраните объект в файл.");

  // The next start finds the earlier file whole, and the marker.
  FileUnitStore restarted;
  restarted.texts = readWorkingCopyFile(written).texts;
  const Start marked = startOn(restarted, readUnstoredMarker(failure.marker));
  EXPECT_EQ(marked.notice, "Рабочая копия не была сохранена полностью: список формул. Сохраните объект в файл.");
  EXPECT_FALSE(marked.whole);
  EXPECT_EQ(marked.devices, 1u);
  // A marker older than the file (a later write went through) tells nothing.
  const Start later = startOn(restarted, Unstored{1, {UnitPart::formulas}});
  EXPECT_EQ(later.notice, "");
  EXPECT_TRUE(later.whole);
  EXPECT_FALSE(readUnstoredMarker(std::string("")));
}

TEST(WorkingCopy, AFirstStartStoresNoSiteRecordUntilTheSiteChanges) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  EXPECT_FALSE(state.unflushed());
  state.renameSite("");
  EXPECT_FALSE(state.unflushed()) << "the same name is no change";
  state.renameSite("Склад");
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(store.values[SITE_KEY], recordOf("Склад"));
  EXPECT_TRUE(startOn(store).whole);
}

}  // namespace
}  // namespace vostrel
