// The window's policy, decided once for both back ends: the theme's
// memory, the title and the close's question, the files given to the
// program, the site dialogs' folder and the downloads' save dialogs.
#include "shell/front/front.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "shell/front/commands.h"
#include "shell/front/folder_access.h"
#include "tests/shell/front_fakes.h"

namespace vostrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::contentOf;
using test::NoOpener;
using test::QuietWindow;

struct TempDir : test::TempDir {
  TempDir() : test::TempDir("front") {}
};

// A window that records what the front asks of it and answers its dialogs
// as the test says.
struct ScriptedWindow final : QuietWindow {
  std::vector<Theme> painted;
  std::vector<std::string> titles;
  std::vector<json> told;
  int closed = 0;
  std::vector<FileDialogRequest> dialogs;
  std::deque<std::optional<std::string>> answers;  // nothing left: cancelled
  std::function<void()> whileOpen;                 // runs while a dialog is open
  int open = 0, mostOpen = 0;

  void paint(Theme theme) override { painted.push_back(theme); }
  void setTitle(const std::string& title) override { titles.push_back(title); }
  bool hasDialog(FileDialogKind) const override { return true; }
  std::optional<std::string> runDialog(const FileDialogRequest& request) override {
    dialogs.push_back(request);
    mostOpen = std::max(mostOpen, ++open);
    if (whileOpen) std::exchange(whileOpen, {})();
    --open;
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void tellPage(const std::string& message) override { told.push_back(json::parse(message)); }
  void close() override { ++closed; }
};

json send(Front& front, const std::string& cmd, const json& args = json::object()) {
  NoOpener opener;
  return json::parse(handleMessage(json{{"cmd", cmd}, {"args", args}}.dump(), opener, front));
}

TEST(FrontTheme, TheLastThemeIsPaintedOnceAndStartsTheNextRun) {
  TempDir dir;
  const fs::path data = dir.path / "com.kelvar.vostrel";
  {
    ScriptedWindow window;
    Front front(window);
    front.useDataFolder(data);
    EXPECT_EQ(front.theme(), Theme::Light) << "nothing remembered yet";
    for (const char* theme : {"light", "dark", "dark", "light", "dark"}) send(front, "window.theme", {{"theme", theme}});
    EXPECT_EQ(window.painted, (std::vector<Theme>{Theme::Dark, Theme::Light, Theme::Dark})) << "painted as it changes";
    EXPECT_EQ(contentOf(data / kThemeFileName), "dark\n");
  }
  ScriptedWindow window;
  Front next(window);
  next.useDataFolder(data);
  EXPECT_EQ(next.theme(), Theme::Dark) << "the next run starts in the last theme";
  send(next, "window.theme", {{"theme", "dark"}});
  EXPECT_TRUE(window.painted.empty()) << "the page's theme is the one painted from the start";

  // A theme that could not be remembered is tried again at the next change.
  fs::remove(data / kThemeFileName);
  fs::create_directories(data / kThemeFileName);
  send(next, "window.theme", {{"theme", "light"}});
  fs::remove(data / kThemeFileName);
  send(next, "window.theme", {{"theme", "dark"}});
  EXPECT_EQ(contentOf(data / kThemeFileName), "dark\n");
  EXPECT_EQ(window.painted, (std::vector<Theme>{Theme::Light, Theme::Dark}));
}

TEST(FrontTheme, WithoutADataFolderNothingIsWritten) {
  ScriptedWindow window;
  Front front(window);
  const fs::path stray = fs::current_path() / (std::string(kThemeFileName) + ".new");
  send(front, "window.theme", {{"theme", "dark"}});
  EXPECT_EQ(window.painted, std::vector<Theme>{Theme::Dark});
  EXPECT_FALSE(fs::exists(fs::current_path() / kThemeFileName));
  EXPECT_FALSE(fs::exists(stray));
}

// The window's close asks the page only while its site has unsaved changes,
// the page is there to answer, and it has not answered already.
TEST(FrontClose, TheCloseAsksThePageOnlyWhenThereIsSomethingToLose) {
  const json close{{"event", "close"}};
  struct Step {
    const char* what;
    std::function<void(Front&)> action;
    bool asks;
  };
  const std::vector<Step> steps{
      {"a new site", [](Front&) {}, false},
      {"changes not saved", [](Front& f) { send(f, "window.site", {{"title", "• Школа — Vostrel"}, {"unsaved", true}}); }, true},
      {"saved", [](Front& f) { send(f, "window.site", {{"title", "Школа — Vostrel"}, {"unsaved", false}}); }, false},
      {"changed again", [](Front& f) { send(f, "window.site", {{"title", "• Школа — Vostrel"}, {"unsaved", true}}); }, true},
      {"the page crashed", [](Front& f) { f.pageCrashed(CrashClock::now()); }, false},
      {"the page loaded again", [](Front& f) { send(f, "window.page_started"); }, true},
      {"the page has asked the user", [](Front& f) { send(f, "window.close"); }, false},
  };
  ScriptedWindow window;
  Front front(window);
  for (const Step& step : steps) {
    step.action(front);
    const std::size_t before = window.told.size();
    EXPECT_EQ(front.closeAsked(), step.asks) << step.what;
    EXPECT_EQ(window.told.size(), before + (step.asks ? 1 : 0)) << step.what;
    if (step.asks) EXPECT_EQ(window.told.back(), close) << step.what;
  }
  EXPECT_EQ(window.closed, 1) << "window.close closes the window";
  EXPECT_EQ(window.titles, (std::vector<std::string>{"• Школа — Vostrel", "Школа — Vostrel", "• Школа — Vostrel"}));
}

// Files given to the program wait for the page to take them at its start;
// once it has, each goes to it at once; a page loaded again after a crash
// takes those given meanwhile at its start.
TEST(FrontGivenFiles, EachFileReachesThePageOnceWhenItIsThereToTakeIt) {
  TempDir dir;
  const auto file = [&](const char* name) {
    const std::string path = (dir.path / name).string();
    std::ofstream(path) << name;
    return path;
  };
  const std::string first = file("первый.vostrel"), second = file("второй.vostrel"), third = file("третий.json"),
                    fourth = file("четвёртый.vostrel");
  const auto paths = [](const json& messages) {
    std::vector<std::string> out;
    for (const json& m : messages) out.push_back(m.value("path", ""));
    return out;
  };
  ScriptedWindow window;
  Front front(window);
  front.startWith({first});
  front.fileGiven(second);  // a second start before the page has started
  EXPECT_TRUE(window.told.empty());
  json taken = send(front, "window.given_files")["value"];
  EXPECT_EQ(paths(taken), (std::vector<std::string>{first, second}));
  EXPECT_EQ(taken[0]["event"], "open");
  EXPECT_EQ(taken[0]["data"], toBase64("первый.vostrel"));
  EXPECT_EQ(send(front, "window.given_files")["value"], json::array()) << "taken once";

  front.fileGiven(third);
  ASSERT_EQ(window.told.size(), 1u) << "told at once";
  EXPECT_EQ(paths(window.told), std::vector<std::string>{third});
  EXPECT_EQ(window.told[0]["name"], "третий.json");
  EXPECT_TRUE(front.granted.granted(third)) << "the site commands may reach it";

  front.pageCrashed(CrashClock::now());
  front.fileGiven(fourth);
  EXPECT_EQ(window.told.size(), 1u) << "no page to tell";
  EXPECT_EQ(paths(send(front, "window.given_files")["value"]), std::vector<std::string>{fourth});
}

// The site dialogs open in the user's documents at first, then where the
// last one was answered; a cancelled one changes nothing.
TEST(FrontSiteDialogs, OpenWhereTheLastWasAnsweredWithTheSitesKinds) {
  TempDir dir;
  fs::create_directories(dir.path / "Объекты");
  const std::string site = (dir.path / "Объекты" / "Школа.vostrel").string();
  ScriptedWindow window;
  Front front(window);
  front.documentsFolder = "/home/user/Документы";
  window.answers = {std::nullopt, site};
  EXPECT_EQ(send(front, "site.save_as", {{"suggested", "Школа.vostrel"}, {"text", "{}"}})["value"], nullptr);
  EXPECT_EQ(send(front, "site.save_as", {{"suggested", "Школа.vostrel"}, {"text", "{}"}})["value"]["path"], site);
  EXPECT_EQ(send(front, "site.open")["value"], nullptr);
  ASSERT_EQ(window.dialogs.size(), 3u);
  EXPECT_EQ(window.dialogs[0].folder, "/home/user/Документы");
  EXPECT_EQ(window.dialogs[1].folder, "/home/user/Документы") << "a cancelled dialog is no answer";
  EXPECT_EQ(window.dialogs[2].folder, (dir.path / "Объекты").string());

  const FileDialogRequest& save = window.dialogs[0];
  EXPECT_EQ(save.kind, FileDialogKind::save);
  EXPECT_EQ(save.title, "Сохранить объект");
  EXPECT_EQ(save.name, "Школа.vostrel");
  EXPECT_EQ(save.extension, "vostrel");
  EXPECT_EQ(save.filters, (std::vector<FileFilter>{{"Файлы объекта (*.vostrel)", {"*.vostrel"}}}));
  const FileDialogRequest& open = window.dialogs[2];
  EXPECT_EQ(open.kind, FileDialogKind::open);
  EXPECT_EQ(open.title, "Открыть объект");
  EXPECT_EQ(open.filters, (std::vector<FileFilter>{{"Файлы объекта (*.vostrel, *.json)", {"*.vostrel", "*.json"}},
                                                   {"Все файлы", {"*"}}}));
}

// Downloads started at once (a database's backup, then the new file) get
// one save dialog after the other, in the order they came, never one over
// another, each answered to its own download.
TEST(FrontDownloads, OneSaveDialogAtATimeInTheOrderTheyCame) {
  ScriptedWindow window;
  Front front(window);
  std::vector<std::pair<std::string, std::optional<std::string>>> placed;
  const auto start = [&](const std::string& name) {
    front.downloadStarting("/home/user/Загрузки", name,
                           [&placed, name](const std::optional<std::string>& chosen) { placed.push_back({name, chosen}); });
  };
  start("data.db.backup");
  start("data.db");
  window.answers = {"/mnt/ControlConfig/data/data.db.backup", std::nullopt, "/tmp/устройства.json"};
  // While the first dialog is open the page starts another download, and
  // the back end's queue asks again: no second dialog opens over the first.
  window.whileOpen = [&] {
    start("dahua_устройства.json");
    front.askDownloadPlaces();
    EXPECT_TRUE(placed.empty()) << "nothing answered while the first dialog is open";
  };
  front.askDownloadPlaces();
  EXPECT_EQ(window.mostOpen, 1);
  EXPECT_EQ(placed, (std::vector<std::pair<std::string, std::optional<std::string>>>{
                        {"data.db.backup", "/mnt/ControlConfig/data/data.db.backup"},
                        {"data.db", std::nullopt},
                        {"dahua_устройства.json", "/tmp/устройства.json"},
                    }));
  ASSERT_EQ(window.dialogs.size(), 3u);
  front.askDownloadPlaces();
  EXPECT_EQ(window.dialogs.size(), 3u) << "each download is asked once";

  const FileDialogRequest& json = window.dialogs[2];
  EXPECT_EQ(json.kind, FileDialogKind::save);
  EXPECT_EQ(json.title, "Сохранить файл");
  EXPECT_EQ(json.folder, "/home/user/Загрузки");
  EXPECT_EQ(json.name, "dahua_устройства.json");
  EXPECT_EQ(json.extension, "json");
  EXPECT_EQ(json.filters, (std::vector<FileFilter>{{"Файлы json (*.json)", {"*.json"}}, {"Все файлы", {"*"}}}));
  EXPECT_EQ(window.dialogs[0].filters.front().name, "Файлы backup (*.backup)");
}

TEST(FrontDownloads, ADownloadWithoutANameIsOfferedAsDownload) {
  for (const auto& [suggested, name, extension, kinds] : std::initializer_list<
           std::tuple<std::string, std::string, std::string, std::size_t>>{
           {"", "download", "", 1},
           {"README", "README", "", 1},
           {"list.csv", "list.csv", "csv", 2},
       }) {
    const FileDialogRequest request = downloadDialog("", suggested);
    EXPECT_EQ(request.name, name) << suggested;
    EXPECT_EQ(request.extension, extension) << suggested;
    EXPECT_EQ(request.filters.size(), kinds) << suggested;
    EXPECT_EQ(request.filters.back(), (FileFilter{"Все файлы", {"*"}})) << suggested;
  }
}

}  // namespace
}  // namespace vostrel
