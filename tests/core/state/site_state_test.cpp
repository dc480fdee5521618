#include "core/state/site_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/model/local_time.h"
#include "core/state/working_state.h"

namespace vostrel {
namespace {

Device sensor(std::string id) { return Device{{"name", "Дым"}, {"zone", "03"}, {"id", std::move(id)}}; }

// A site opened from its file, as the page opens one: in the program by its
// path, in a browser (or dropped there) by its name alone.
void open(WorkingState& state, std::string name, std::string path, std::string fileName) {
  SiteRecord file;
  file.name = std::move(name);
  file.path = path;
  file.fileName = fileName;
  state.takeSite({sensor("d1")}, {"010203001010100+=010203005020001"}, std::move(file), path.empty() ? fileName : path);
}

void addDevice(WorkingState& state) {
  Lists next = state.lists();
  next.devices.push_back(sensor(next.newId()));
  state.apply({next});
}

void openSchool(WorkingState& s) { open(s, "Школа", "/объекты/Школа.vostrel", "Школа.vostrel"); }

TEST(SiteState, TheStateFollowsRenamingOpeningSavingANewSiteAndADrop) {
  using Step = std::function<void(WorkingState&)>;
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool unsaved, mark, closeAsks;
    const char* window;
  };
  const Step rename = [](WorkingState& s) { s.renameSite("Склад"); };
  const Step renameBack = [](WorkingState& s) { s.renameSite("Школа"); };
  const Step save = [](WorkingState& s) { s.siteSaved("/объекты/Школа.vostrel", "Школа.vostrel", "1"); };
  const Step newSite = [](WorkingState& s) { s.takeSite({}, {}, {}, ""); };
  const Step undo = [](WorkingState& s) { s.undo(); };
  const std::vector<Case> cases = {
      {"a first start", {}, true, false, false, "Vostrel"},
      {"a first start, named", {[](WorkingState& s) { s.renameSite("Школа"); }}, true, true, true,
       "• Школа — Vostrel"},
      {"a first start, named in blanks only", {[](WorkingState& s) { s.renameSite("  "); }}, true, false, false,
       "Vostrel"},
      // Lists in no file are marked, but the window's close does not ask.
      {"a first start with a device", {addDevice}, true, true, false, "Vostrel"},
      {"a site opened", {openSchool}, false, false, false, "Школа — Vostrel"},
      {"a saved site renamed and nothing else", {openSchool, rename}, true, true, true, "• Склад — Vostrel"},
      {"a saved site renamed back", {openSchool, rename, renameBack}, false, false, false, "Школа — Vostrel"},
      {"a saved site renamed to nothing", {openSchool, [](WorkingState& s) { s.renameSite(""); }}, true, true, true,
       "• Без названия — Vostrel"},
      {"a saved site renamed, then saved", {openSchool, rename, save}, false, false, false, "Склад — Vostrel"},
      {"a saved site changed", {openSchool, addDevice}, true, true, true, "• Школа — Vostrel"},
      {"a saved site changed, then undone", {openSchool, addDevice, undo}, false, false, false, "Школа — Vostrel"},
      {"a saved site changed, then saved", {openSchool, addDevice, save}, false, false, false, "Школа — Vostrel"},
      {"a new site after a changed one", {openSchool, addDevice, newSite}, false, false, false, "Vostrel"},
      {"a new site with a device", {openSchool, newSite, addDevice}, true, true, false, "Vostrel"},
      {"a file dropped in a browser", {[](WorkingState& s) { open(s, "Склад", "", "Склад.vostrel"); }}, false, false,
       false, "Склад — Vostrel"},
      {"a dropped file's site with no name, changed",
       {[](WorkingState& s) { open(s, "", "", "Без имени.vostrel"); }, addDevice}, true, true, true,
       "• Без названия — Vostrel"},
  };
  for (const Case& c : cases) {
    MemoryStore store;
    WorkingState state(store);
    state.load();
    for (const Step& step : c.steps) step(state);
    const SiteState got = state.siteState();
    EXPECT_EQ(got.unsaved, c.unsaved) << c.what;
    EXPECT_EQ(got.mark, c.mark) << c.what;
    EXPECT_EQ(got.closeAsks, c.closeAsks) << c.what;
    EXPECT_EQ(got.titles.window, c.window) << c.what;
    EXPECT_EQ(got.titles.page, std::string(c.window) + " · Dahua АПС") << c.what;
  }
}

// The record is stored with the lists, and a restart finds the same site: as
// saved only when the copy it reads is whole.
TEST(SiteState, ARestartFindsTheSameSiteAndItsSavedMark) {
  MemoryStore store;
  {
    WorkingState state(store);
    state.load();
    openSchool(state);
    state.rememberDbFolder("ControlConfig");
    ASSERT_TRUE(state.flush().empty());
  }
  WorkingState again(store);
  again.load();
  EXPECT_EQ(again.site().name, "Школа");
  EXPECT_EQ(again.site().path, "/объекты/Школа.vostrel");
  EXPECT_EQ(again.site().dbFolder, "ControlConfig");
  EXPECT_EQ(again.site().recent, std::vector<std::string>{"/объекты/Школа.vostrel"});
  EXPECT_FALSE(again.siteState().unsaved);
  EXPECT_FALSE(again.unflushed()) << "a start writes nothing back";

  again.renameSite("Склад");
  ASSERT_TRUE(again.flush().empty());
  WorkingState renamed(store);
  renamed.load();
  EXPECT_TRUE(renamed.siteState().unsaved) << "a rename is still unsaved after a restart";

  // A copy not stored whole: its saved mark is not believed.
  MemoryStore torn = store;
  torn.values[FORMULAS_KEY] = "[]";
  WorkingState tornState(torn);
  tornState.load();
  tornState.renameSite("Школа");
  EXPECT_TRUE(tornState.siteState().unsaved);
}

// The record as the page wrote it before core kept it, and the recent files
// it kept apart then.
TEST(SiteState, ARecordOfAnEarlierVersionLoadsTheSame) {
  const std::string old =
      R"({"name":"Школа","savedName":"Школа","path":"/s/Школа.vostrel","fileName":"Школа.vostrel",)"
      R"("unknown":"{\"later\":1}","dbFolder":"CC","stamp":"17","clean":true})";
  MemoryStore store;
  store.values[DEVICES_KEY] = "[]";
  store.values[FORMULAS_KEY] = "[]";
  store.values[SITE_KEY] = old;
  store.values[COMMIT_KEY] =
      commitRecord(3, {textHash("[]"), textHash("[]"), textHash(old)});
  store.values[RECENT_KEY] = R"(["/s/Школа.vostrel",7,"/s/Склад.vostrel"])";
  WorkingState state(store);
  ASSERT_EQ(state.load(), "");
  SiteRecord expected;
  expected.name = expected.savedName = "Школа";
  expected.path = "/s/Школа.vostrel";
  expected.fileName = "Школа.vostrel";
  expected.unknown = R"({"later":1})";
  expected.dbFolder = "CC";
  expected.stamp = "17";
  EXPECT_EQ(state.site(), expected);
  EXPECT_FALSE(state.siteState().unsaved) << "clean in a whole copy";
  EXPECT_FALSE(state.unflushed()) << "the same site is not written again";

  state.takeOldRecent(store.get(RECENT_KEY));
  EXPECT_EQ(state.site().recent, (std::vector<std::string>{"/s/Школа.vostrel", "/s/Склад.vostrel"}));
  ASSERT_TRUE(state.flush().empty());
  EXPECT_NE(store.values[SITE_KEY].find(R"("recent":["/s/Школа.vostrel","/s/Склад.vostrel"])"), std::string::npos);

  // Once the record keeps them, what stands apart is not taken again.
  WorkingState again(store);
  again.load();
  again.takeOldRecent(std::string(R"(["/elsewhere.vostrel"])"));
  EXPECT_EQ(again.site().recent.size(), 2u);

  // Members that are not texts, or a record that is none, read as nothing.
  EXPECT_EQ(readSiteRecord(R"({"name":5,"clean":"true","recent":"x"})").kept, KeptSite{});
  EXPECT_FALSE(readSiteRecord(R"({"recent":"x"})").hasRecent);
  EXPECT_EQ(readSiteRecord("null").kept, KeptSite{});
  EXPECT_TRUE(readOldRecent(std::string("{")).empty());
}

TEST(SiteState, TheRecentFilesFollowOpeningAndSavingAndOutliveANewSite) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  openSchool(state);
  state.siteSaved("/объекты/Склад.vostrel", "Склад.vostrel", "");
  state.siteSaved("", "Загрузка.vostrel", "");  // a browser's download: its name alone
  state.takeSite({}, {}, {}, "");
  // Opened in the program from a dropped file with no path: not remembered.
  state.takeSite({}, {}, SiteRecord{.name = "Где-то"}, "");
  EXPECT_EQ(state.site().recent,
            (std::vector<std::string>{"Загрузка.vostrel", "/объекты/Склад.vostrel", "/объекты/Школа.vostrel"}));
  state.forgetRecent("/объекты/Склад.vostrel");
  EXPECT_EQ(state.site().recent, (std::vector<std::string>{"Загрузка.vostrel", "/объекты/Школа.vostrel"}));
  EXPECT_EQ(state.site().name, "Где-то");
  EXPECT_EQ(state.site().path, "");
}

TEST(SiteState, OneFormOfEachTime) {
  const LocalTime t{2026, 12, 4, 9, 7, 3, 180};
  EXPECT_EQ(isoLocalTime(t), "2026-12-04T09:07:03+03:00");
  EXPECT_EQ(isoLocalTime({2026, 1, 31, 23, 59, 59, -570}), "2026-01-31T23:59:59-09:30");
  EXPECT_EQ(isoLocalTime({2026, 6, 1, 0, 0, 0, 0}), "2026-06-01T00:00:00+00:00");
  EXPECT_EQ(documentDate(t), "04.12.2026");
  EXPECT_EQ(clockTime(t), "09:07:03");
  EXPECT_EQ(fileStamp(t), "20261204_090703");
}

}  // namespace
}  // namespace vostrel
