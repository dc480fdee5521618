#include "core/state/site_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/state/site_texts.h"
#include "core/state/working_state.h"

namespace vostrel {
namespace {

using Json = nlohmann::ordered_json;

Device formDevice(std::string name, std::string id) {
  return Device{{"name", std::move(name)}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                {"addr", "001"},           {"type", "01"},   {"id", std::move(id)}};
}

TEST(SiteFile, WrittenFileReadsBackAsTheSameSite) {
  SiteFile site;
  site.name = "Склад «Север» \"3\"\n";
  // A record in another member order (a device list file's) keeps it.
  site.devices = {formDevice("Датчик 1", "d1"), Device{{"id", "d7"}, {"name", "Ручной"}, {"type", "03"}}};
  site.formulas = {"010203001010100+=010203005020001", "\\ малформ \"x\""};
  site.dbFolder = "ControlConfig";
  const std::string text = writeSiteFile(site, "2026-12-14T10:40:00+03:00");

  const Json j = Json::parse(text);
  EXPECT_EQ(j["format"], "vostrel-site");
  EXPECT_EQ(j["version"], 1);
  EXPECT_EQ(j["saved"], "2026-12-14T10:40:00+03:00");
  std::vector<std::string> order;
  for (const auto& [key, value] : j.items()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"format", "version", "name", "devices", "formulas", "saved", "revision", "revised",
                                               "dbFolder"}));

  const SiteRead read = readSiteFile(text);
  ASSERT_TRUE(read.site) << read.refusal;
  EXPECT_EQ(read.site->name, site.name);
  EXPECT_EQ(read.site->devices, site.devices);
  EXPECT_EQ(read.site->formulas, site.formulas);
  EXPECT_EQ(read.site->dbFolder, "ControlConfig");
  EXPECT_EQ(read.site->unknown, "{}");
}

TEST(SiteFile, EmptySiteIsAValidFile) {
  const SiteRead read = readSiteFile(writeSiteFile({}, "2026-01-01T00:00:00+00:00"));
  ASSERT_TRUE(read.site) << read.refusal;
  EXPECT_TRUE(read.site->devices.empty());
  EXPECT_TRUE(read.site->formulas.empty());
  EXPECT_EQ(read.site->name, "");
}

TEST(SiteFile, MembersOfALaterVersionSurviveResaving) {
  // The unknown members stand on both sides of the known ones, "zones" before "name" and "notes"
  // at the end, so the reader has to gather them from anywhere in the object.
  const std::string later = R"({"format":"vostrel-site","version":1,"zones":{"03":"Этаж 3"},"name":"A",)"
                            R"("devices":[{"id":"d1","name":"x","color":{"r":1}}],"formulas":[],)"
                            R"("saved":"old","notes":["a",2,null]})";
  const SiteRead read = readSiteFile(later);
  ASSERT_TRUE(read.site) << read.refusal;
  // A device member that is no text is kept in its JSON form, as stored lists keep it.
  EXPECT_EQ(read.site->devices[0].get("color"), R"({"r":1})");
  // The unknown members travel inside the site that was read. Saving a new SiteFile filled with
  // just the known fields would lose them.
  SiteFile again = *read.site;
  again.name = "B";
  const Json j = Json::parse(writeSiteFile(again, "new"));
  EXPECT_EQ(j["zones"], Json::parse(R"({"03":"Этаж 3"})"));
  EXPECT_EQ(j["notes"], Json::parse(R"(["a",2,null])"));
  EXPECT_EQ(j["name"], "B");
  EXPECT_EQ(j["saved"], "new");
  // Read once more, the unknown members are still there, in their order.
  EXPECT_EQ(readSiteFile(j.dump()).site->unknown, R"({"zones":{"03":"Этаж 3"},"notes":["a",2,null]})");
}

TEST(SiteFile, FilesThatAreNoSiteFilesAreRefusedSayingWhy) {
  const std::string head = R"({"format":"vostrel-site","version":1,)";
  const struct {
    std::string text;
    std::string refusalHas;
  } cases[] = {
      {"", "не текст JSON"},
      {"{\"format\":\"vostrel-site\",", "не текст JSON"},
      {"[1,2]", "не файл объекта Vostrel"},
      {R"({"version":1,"devices":[]})", "нет поля «format»"},
      {R"({"format":"other","version":1})", "формат \"other\""},
      {R"({"format":7,"version":1})", "формат 7"},
      {R"({"format":"vostrel-site"})", "нет номера версии"},
      {R"({"format":"vostrel-site","version":"1"})", "не читается"},
      {R"({"format":"vostrel-site","version":1.5})", "не читается"},
      {R"({"format":"vostrel-site","version":0})", "не читается"},
      {R"({"format":"vostrel-site","version":2})", "более новой версией программы (версия файла 2"},
      {head + R"("name":5})", "название объекта («name») — не текст"},
      {head + R"("devices":{}})", "список устройств («devices») — не список"},
      {head + R"("devices":[{"id":"d1"},"d2"]})", "устройство № 2 в списке — не запись"},
      {head + R"("formulas":"x"})", "список формул («formulas») — не список"},
      {head + R"("formulas":["a",null]})", "формула № 2 в списке — не текст"},
      {head + "\"name\":\"\xD8\xEA\xEE\xEB\xE0\"}", "не в кодировке UTF-8"},
      {head + "\"name\":\"\xED\xA0\x80\"}", "не в кодировке UTF-8"},  // a surrogate
      {head + "\"zones\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "глубже 100 уровней"},
      {head + "\"zones\":" + std::string(100, '[') + std::string(100, ']') + "}", "глубже 100 уровней"},  // 101 in all
      {head + "\"devices\":[{\"id\":" + std::string(99, '{') + std::string(99, '}') + "}]}", "глубже 100 уровней"},
  };
  for (const auto& c : cases) {
    const SiteRead read = readSiteFile(c.text);
    EXPECT_FALSE(read.site) << c.text;
    EXPECT_NE(read.refusal.find(c.refusalHas), std::string::npos) << c.text << " -> " << read.refusal;
  }
  EXPECT_EQ(siteRefusalMessage("a.vostrel", "это не текст JSON"), "Файл «a.vostrel» не открыт: это не текст JSON.");
  EXPECT_EQ(siteBytesRefusal("\xEF\xBB\xBF{\"name\":\"Школа\"}", "a.vostrel"), "");
  EXPECT_EQ(siteBytesRefusal("{\"name\":\"\xD8\xEA\"}", "a.vostrel"),
            "Файл «a.vostrel» не открыт: " + std::string(SITE_NOT_UTF8) + ".");
}

// Nesting up to the limit is read, and members kept for a later version
// are written back as they were; brackets within texts are no nesting.
TEST(SiteFile, NestingUpToTheLimitIsReadAndKept) {
  const std::string deep = std::string(99, '[') + std::string(99, ']');
  const std::string text = R"({"format":"vostrel-site","version":1,"name":")" + std::string(500, '[') +
                           R"(\"","zones":)" + deep + "}";
  const SiteRead read = readSiteFile(text);
  ASSERT_TRUE(read.site) << read.refusal;
  EXPECT_EQ(read.site->name, std::string(500, '[') + "\"");
  EXPECT_EQ(read.site->unknown, "{\"zones\":" + deep + "}");
}

TEST(SiteTexts, TitlesNameTheSiteOnceItHasANameOrAFile) {
  const struct {
    std::string name;
    bool hasFile, unsaved;
    std::string window, page;
  } cases[] = {
      {"", false, false, "Vostrel", "Vostrel · Dahua АПС"},
      {"  ", false, true, "Vostrel", "Vostrel · Dahua АПС"},
      {" Школа ", false, false, "Школа — Vostrel", "Школа — Vostrel · Dahua АПС"},
      {"Школа", true, true, "• Школа — Vostrel", "• Школа — Vostrel · Dahua АПС"},
      {"", true, false, "Без названия — Vostrel", "Без названия — Vostrel · Dahua АПС"},
      {"\u202Eлонрев.exe", true, false, "<U+202E>лонрев.exe — Vostrel", "<U+202E>лонрев.exe — Vostrel · Dahua АПС"},
      {"a\u2066b\u200F\u061Cc", false, false, "a<U+2066>b<U+200F><U+061C>c — Vostrel",
       "a<U+2066>b<U+200F><U+061C>c — Vostrel · Dahua АПС"},
  };
  for (const auto& c : cases) {
    const SiteTitles t = siteTitles(c.name, c.hasFile, c.unsaved);
    EXPECT_EQ(t.window, c.window) << c.name;
    EXPECT_EQ(t.page, c.page) << c.name;
  }
  EXPECT_EQ(saveChangesQuestion(""), "Сохранить изменения в «Без названия»?");
  EXPECT_EQ(changedElsewhereQuestion("Школа.vostrel"),
            "Файл «Школа.vostrel» изменён другой программой после открытия. Перезаписать его?");
  // Every mark, and its neighbours that change nothing.
  EXPECT_EQ(visibleDirectionMarks("\u202A\u202B\u202C\u202D\u202E\u2067\u2068\u2069\u200E"),
            "<U+202A><U+202B><U+202C><U+202D><U+202E><U+2067><U+2068><U+2069><U+200E>");
  EXPECT_EQ(visibleDirectionMarks("\u200D\u2029\u202F\u2065\u206A\u061B end \xE2\x80"),
            "\u200D\u2029\u202F\u2065\u206A\u061B end \xE2\x80");
}

TEST(SiteTexts, SuggestedFileNameIsOneTheSystemTakes) {
  EXPECT_EQ(suggestedSiteFileName("Школа №5"), "Школа №5.vostrel");
  EXPECT_EQ(suggestedSiteFileName(""), "Без названия.vostrel");
  EXPECT_EQ(suggestedSiteFileName("a/b\\c:d*?\"<>|\te."), "a_b_c_d_______e.vostrel");
  EXPECT_EQ(suggestedSiteFileName(".."), "Без названия.vostrel");
  // The same rule for a document made for the site: no dot at the name's end.
  EXPECT_EQ(siteFileStem("Школа."), "Школа");
  EXPECT_EQ(suggestedSiteFileName("Школа."), "Школа.vostrel");
  EXPECT_EQ(siteFileStem("Школа.5"), "Школа.5");
  EXPECT_EQ(siteFileStem("  Школа №5: корпус \"Б\"  "), "Школа №5_ корпус _Б_");
}

TEST(SiteTexts, TheSiteFilesMessagesAndTheRecentMenu) {
  EXPECT_EQ(siteSavedToast("Школа.vostrel"), "Сохранено: Школа.vostrel");
  EXPECT_EQ(siteNotSavedMessage("нет места"), "Объект не сохранён: нет места");
  EXPECT_EQ(siteOpenedNotice("  ", "a.vostrel"), "Открыт объект «Без названия» из файла a.vostrel");
  EXPECT_EQ(fileNotOpenedMessage("a.vostrel", "нет доступа"), "Файл «a.vostrel» не открыт: нет доступа");
  EXPECT_EQ(siteFileNotOpenedMessage("отказ"), "Файл объекта не открыт: отказ");
  EXPECT_EQ(fileNotReadMessage("/s/a.db", ""), "Файл «/s/a.db» не прочитан: ");
  EXPECT_EQ(PAGE_RESTARTED, "Страница программы перезапущена после сбоя. Данные на месте.");
  EXPECT_EQ(recentMissingMessage("/s/a.vostrel"), "Файл не найден: /s/a.vostrel\nЕго можно убрать из списка кнопкой ✕.");
  const RecentEntry gone = recentEntry("/s/a.vostrel", false);
  EXPECT_EQ(gone.name, "a.vostrel");
  EXPECT_EQ(gone.shownPath, "/s/a.vostrel");
  EXPECT_EQ(gone.title, "Файл не найден: /s/a.vostrel");
  EXPECT_TRUE(gone.missing);
  const RecentEntry named = recentEntry("b.vostrel", true);
  EXPECT_EQ(named.shownPath, "");
  EXPECT_EQ(named.title, "b.vostrel");
  EXPECT_FALSE(named.missing);
}

TEST(SiteTexts, RecentListKeepsEightNewestFirstWithoutRepeats) {
  std::vector<std::string> recent;
  // Ten paths go in and eight stay: 10 down to 3, with 1 and 2 pushed off the end.
  for (int i = 1; i <= 10; ++i) recent = recentWith(recent, "/s/" + std::to_string(i) + ".vostrel");
  ASSERT_EQ(recent.size(), RECENT_LIMIT);
  EXPECT_EQ(recent.front(), "/s/10.vostrel");
  EXPECT_EQ(recent.back(), "/s/3.vostrel");
  // A path already in the list moves to the front. Adding it as a new entry would show it twice
  // and push out "/s/3.vostrel".
  recent = recentWith(recent, "/s/5.vostrel");
  EXPECT_EQ(recent.front(), "/s/5.vostrel");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/s/5.vostrel"), 1);
  EXPECT_EQ(recent.size(), RECENT_LIMIT);
  recent = recentWithout(recent, "/s/5.vostrel");
  EXPECT_EQ(recent.size(), RECENT_LIMIT - 1);
  // Both kinds of separator are understood, whichever system the test runs on.
  EXPECT_EQ(fileNameOf("C:\\Объекты\\a.vostrel"), "a.vostrel");
  EXPECT_EQ(fileNameOf("/home/u/b.vostrel"), "b.vostrel");
}

TEST(SiteState, OpeningStartsAFreshHistoryAndTheSavedMarkFollowsUndo) {
  MemoryStore store;
  WorkingState state(store);
  state.load();
  EXPECT_TRUE(state.changedSinceSaved());  // never saved
  Lists next = state.lists();
  next.devices.push_back(formDevice("old", next.newId()));
  state.apply({next});
  ASSERT_EQ(state.historySize(), 1u);

  const Outcome opened = state.replaceAll({formDevice("a", "d41")}, {"f1"});
  EXPECT_TRUE(opened.changed);
  EXPECT_EQ(state.historySize(), 0u);
  EXPECT_EQ(state.redoSize(), 0u);
  EXPECT_EQ(state.seq(), 42u);
  EXPECT_TRUE(state.flush().empty());
  EXPECT_EQ(store.get(FORMULAS_KEY), R"(["f1"])");
  state.markSaved();
  EXPECT_FALSE(state.changedSinceSaved());

  next = state.lists();
  next.formulas.push_back("f2");
  state.apply({next});
  EXPECT_TRUE(state.changedSinceSaved());
  state.undo();
  EXPECT_FALSE(state.changedSinceSaved());
  state.redo();
  EXPECT_TRUE(state.changedSinceSaved());
}

}  // namespace
}  // namespace vostrel
