#include "shell/front/site_files.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <filesystem>
#include <fstream>

#include "shell/front/commands.h"
#include "shell/front/folder_access.h"
#include "shell/front/granted_paths.h"
#include "tests/shell/front_fakes.h"

namespace vostrel {
namespace {

using test::contentOf;
using test::NoOpener;
using test::QuietWindow;

namespace fs = std::filesystem;
using nlohmann::json;

// A folder of the test's own (front_fakes.h).
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("site") {}
};

TEST(SiteFiles, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
  TempDir dir;
  const fs::path file = dir.path / "Объект.vostrel";
  ASSERT_EQ(writeFileAtomically(file, "first"), "");
  ASSERT_EQ(writeFileAtomically(file, "second, longer"), "");
  EXPECT_EQ(contentOf(file), "second, longer");
  // The single entry is the site file itself; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// A write that stops half-way (the disk full, here the process's file size
// limit) leaves the old file as it was, and no temporary file beside it.
TEST(SiteFiles, AFailedWriteLeavesTheOldFileWhole) {
  TempDir dir;
  const fs::path file = dir.path / "a.vostrel";
  ASSERT_EQ(writeFileAtomically(file, "the old site"), "");
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored, the write fails with an error that the code can report.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  // Only the soft limit is lowered. The hard limit stays, because an unprivileged process could
  // not raise it again afterwards.
  const rlimit small{64, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The old text has 12 bytes and fits under the limit of 64; these 4096 bytes do not, so the
  // write fails after the file was begun.
  const std::string error = writeFileAtomically(file, std::string(4096, 'n'));
  // Restored before the checks, since the limit holds for every regular file the process writes,
  // including redirected test output.
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_NE(error, "");
  EXPECT_EQ(contentOf(file), "the old site");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// Makes the folder one that no one can write to, for root too, in a mount
// namespace of a child process of its own: a file system of its own at the
// folder, made read-only once `prepare` has filled it. The child then runs
// `check` and exits with 0 when it held. Gives false where the system lets
// no such namespace be made (a user without the right): the caller skips.
template <class Prepare, class Check>
bool inReadOnlyFolder(const fs::path& dir, Prepare prepare, Check check, bool& held) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") != 0)
      ::_exit(2);
    prepare();
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 2) return false;
  held = WEXITSTATUS(status) == 0;
  return true;
}

TEST(SiteFiles, AFolderThatCannotBeWrittenIsReported) {
  TempDir dir;
  const fs::path file = dir.path / "a.vostrel";
  if (::geteuid() != 0) {
    ASSERT_EQ(writeFileAtomically(file, "the old site"), "");
    fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_NE(writeFileAtomically(file, "the new site"), "");
    fs::permissions(dir.path, fs::perms::owner_all);
    EXPECT_EQ(contentOf(file), "the old site");
    return;
  }
  // Root writes into a folder whatever its rights: a read-only file system
  // stops it.
  bool held = false;
  const bool ran = inReadOnlyFolder(
      dir.path, [&] { std::ofstream(file, std::ios::binary) << "the old site"; },
      [&] { return !writeFileAtomically(file, "the new site").empty() && contentOf(file) == "the old site"; }, held);
  if (!ran) GTEST_SKIP() << "no mount namespace can be made here";
  EXPECT_TRUE(held) << "the write was told as failed, and the old file stayed whole";
}

TEST(SiteFiles, OnlySiteFilesAtLocalPathsMayBeNamed) {
  // The style is passed in, so Windows paths are checked on any system. Case in the extension does
  // not matter and .json is accepted too, but a bare ".vostrel" has no name before the extension.
  // Relative paths, network shares and a colon after the file name are refused.
  const struct {
    const char* path;
    PathStyle style;
    bool allowed;
  } cases[] = {
      {"/home/u/Школа.vostrel", PathStyle::Posix, true},
      {"/home/u/a.VOSTREL", PathStyle::Posix, true},
      {"/home/u/old.json", PathStyle::Posix, true},
      {"/home/u/.vostrel", PathStyle::Posix, false},
      {"/home/u/.bashrc", PathStyle::Posix, false},
      {"/home/u/data.db", PathStyle::Posix, false},
      {"relative.vostrel", PathStyle::Posix, false},
      {"//server/share/a.vostrel", PathStyle::Posix, false},
      {"C:\\Объекты\\a.vostrel", PathStyle::Windows, true},
      {"\\\\server\\share\\a.vostrel", PathStyle::Windows, false},
      {"C:\\a.vostrel:stream", PathStyle::Windows, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSitePath(c.path, c.style), c.allowed) << c.path;
  // An extension that is already there is kept as typed, whatever its case, and not added twice.
  EXPECT_EQ(withSiteExtension("/a/b"), "/a/b.vostrel");
  EXPECT_EQ(withSiteExtension("/a/b.Vostrel"), "/a/b.Vostrel");
}

// The system's dialogs, answered as the test says.
struct DialogWindow final : QuietWindow {
  std::optional<std::string> answer;
  std::string suggested, title;
  bool closed = false;
  void setTitle(const std::string& t) override { title = t; }
  void close() override { closed = true; }
  bool hasDialog(FileDialogKind kind) const override { return kind != FileDialogKind::folder; }
  std::optional<std::string> runDialog(const FileDialogRequest& request) override {
    if (request.kind == FileDialogKind::save) suggested = request.name;
    return answer;
  }
};

json send(const json& message, Front& front) {
  NoOpener opener;
  return json::parse(handleMessage(message.dump(), opener, front));
}

TEST(SiteCommands, SaveAsOpenSaveAndRead) {
  TempDir dir;
  DialogWindow window;
  Front front(window);
  const std::string chosen = (dir.path / "Школа").string();
  window.answer = chosen;
  json r = send({{"id", 1}, {"cmd", "site.save_as"}, {"args", {{"suggested", "Школа.vostrel"}, {"text", "{1}"}}}}, front);
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(window.suggested, "Школа.vostrel");
  EXPECT_EQ(r["value"]["path"], chosen + ".vostrel");
  EXPECT_EQ(contentOf(chosen + ".vostrel"), "{1}");

  r = send({{"cmd", "site.save"}, {"args", {{"path", chosen + ".vostrel"}, {"text", "{2}"}}}}, front);
  ASSERT_TRUE(r["ok"]) << r;
  window.answer = chosen + ".vostrel";
  r = send({{"cmd", "site.open"}}, front);
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(r["value"]["text"], "{2}");
  r = send({{"cmd", "site.exists"}, {"args", {{"paths", {chosen + ".vostrel", chosen + "2.vostrel", "/etc/passwd"}}}}},
           front);
  EXPECT_EQ(r["value"], json({true, false, false}));

  window.answer.reset();  // cancelled
  EXPECT_EQ(send({{"cmd", "site.open"}}, front)["value"], nullptr);
  EXPECT_EQ(send({{"cmd", "site.save_as"}, {"args", {{"suggested", "x"}, {"text", "y"}}}}, front)["value"], nullptr);

  r = send({{"cmd", "window.site"}, {"args", {{"title", "• Школа — Vostrel"}, {"unsaved", true}}}}, front);
  EXPECT_TRUE(r["ok"]);
  EXPECT_EQ(window.title, "• Школа — Vostrel");
  EXPECT_TRUE(front.closeAsked()) << "unsaved: the close asks the page";
  send({{"cmd", "window.close"}}, front);
  EXPECT_TRUE(window.closed);
}

TEST(SiteCommands, ThePageCannotNameAnyOtherFile) {
  TempDir dir;
  DialogWindow window;
  Front front(window);
  front.granted.grant((dir.path / "gone.vostrel").string());
  const std::string other = (dir.path / "notes.txt").string();
  for (const json& args : {json{{"path", other}, {"text", "x"}}, json{{"path", "a.vostrel"}, {"text", "x"}},
                           json{{"path", (dir.path / "a.vostrel").string()}}}) {
    const json r = send({{"cmd", "site.save"}, {"args", args}}, front);
    EXPECT_FALSE(r["ok"]) << args;
  }
  EXPECT_FALSE(fs::exists(other));
  EXPECT_FALSE(send({{"cmd", "site.read"}, {"args", {{"path", "/etc/passwd"}}}}, front)["ok"]);
  const json missing = send({{"cmd", "site.read"}, {"args", {{"path", (dir.path / "gone.vostrel").string()}}}}, front);
  EXPECT_FALSE(missing["ok"]);
  EXPECT_NE(missing["error"].get<std::string>().find("не удалось прочитать файл ("), std::string::npos) << missing;
}

void write(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Site files the user never named (the page's store can be made to hold any
// path) are neither read, nor written, nor looked for; a file the user chose,
// dropped or gave the program is, in this run and the next.
TEST(SiteCommands, OnlyFilesTheUserNamedAreReached) {
  TempDir dir;
  const fs::path list = dir.path / "data" / std::string(kGrantedFileName);
  const std::string dropped = (dir.path / "dropped.json").string(), chosen = (dir.path / "chosen.vostrel").string(),
                    stranger = (dir.path / "stranger.vostrel").string(), notes = (dir.path / "notes.txt").string();
  for (const std::string& p : {dropped, chosen, stranger, notes}) write(p, "{}");
  {
    DialogWindow window;
    Front front(window);
    front.granted = GrantedPaths(list);
    const auto refused = [&](const std::string& path) {
      const bool read = send({{"cmd", "site.read"}, {"args", {{"path", path}}}}, front)["ok"];
      const bool saved = send({{"cmd", "site.save"}, {"args", {{"path", path}, {"text", "x"}}}}, front)["ok"];
      const json found = send({{"cmd", "site.exists"}, {"args", {{"paths", {path}}}}}, front)["value"];
      return !read && !saved && found == json({false});
    };
    EXPECT_TRUE(refused(dropped));
    EXPECT_TRUE(refused(stranger));
    const json r = send({{"cmd", "site.read"}, {"args", {{"path", stranger}}}}, front);
    EXPECT_NE(r["error"].get<std::string>().find("«Открыть…»"), std::string::npos) << r;

    EXPECT_EQ(givenFileMessage(dropped, front.granted)["data"], toBase64("{}"));
    window.answer = chosen;
    ASSERT_TRUE(send({{"cmd", "site.open"}}, front)["ok"]);
    givenFileMessage(notes, front.granted);  // no site file: nothing a site command could use
    EXPECT_EQ(front.granted.paths(), (std::vector<std::string>{chosen, dropped}));
  }
  DialogWindow next;  // the next start
  Front nextFront(next);
  nextFront.granted = GrantedPaths(list);
  EXPECT_EQ(send({{"cmd", "site.exists"}, {"args", {{"paths", {dropped, chosen, stranger}}}}}, nextFront)["value"],
            json({true, true, false}));
  EXPECT_TRUE(send({{"cmd", "site.save"}, {"args", {{"path", dropped}, {"text", "new"}}}}, nextFront)["ok"]);
  EXPECT_EQ(contentOf(dropped), "new");
  EXPECT_EQ(contentOf(stranger), "{}");
  EXPECT_FALSE(send({{"cmd", "site.read"}, {"args", {{"path", stranger}}}}, nextFront)["ok"]);

  // The list keeps the newest, the one used last in front; a junk file is an empty list.
  GrantedPaths many;
  for (std::size_t i = 0; i < kGrantedLimit + 5; ++i) many.grant("/s/" + std::to_string(i) + ".vostrel");
  many.used("/s/10.vostrel");
  EXPECT_EQ(many.paths().size(), kGrantedLimit);
  EXPECT_EQ(many.paths().front(), "/s/10.vostrel");
  EXPECT_FALSE(many.granted("/s/0.vostrel"));
  write(list, "[\"/a.vostrel\", 5, \"/etc/passwd\"");
  EXPECT_TRUE(GrantedPaths(list).paths().empty());
  write(list, "[\"/a.vostrel\", 5, \"/etc/passwd\"]");
  EXPECT_EQ(GrantedPaths(list).paths(), std::vector<std::string>{"/a.vostrel"});
}

// "Сохранить" writes over the file only while it is what was opened or last
// saved; one another program has changed is left as it is and the page is
// told, until the user says to write it anyway (no stamp).
TEST(SiteCommands, AFileChangedOnDiskIsNotOverwrittenUnasked) {
  TempDir dir;
  DialogWindow window;
  Front front(window);
  const fs::path file = dir.path / "Школа.vostrel";
  write(file, "opened");
  window.answer = file.string();
  json r = send({{"cmd", "site.open"}}, front);
  ASSERT_TRUE(r["ok"]) << r;
  const std::string opened = r["value"]["stamp"];
  const auto save = [&](const std::string& text, const std::string& stamp) {
    return send({{"cmd", "site.save"}, {"args", {{"path", file.string()}, {"text", text}, {"expect", stamp}}}}, front);
  };

  r = save("first save", opened);
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_FALSE(r["value"].contains("changed"));
  const std::string saved = r["value"]["stamp"];
  EXPECT_NE(saved, opened);
  EXPECT_EQ(send({{"cmd", "site.read"}, {"args", {{"path", file.string()}}}}, front)["value"]["stamp"], saved);
  r = save("second save", saved);
  ASSERT_TRUE(r["ok"]) << r;
  const std::string second = r["value"]["stamp"];

  const auto time = fs::last_write_time(file);
  const struct {
    const char* what;
    std::string content;
    fs::file_time_type time;
  } changes[] = {
      {"content of another size", "changed elsewhere", time},
      {"the same size, another content", "second SAVE", time},
      {"the same content, written again", "second save", time + std::chrono::seconds(5)},
  };
  for (const auto& c : changes) {
    write(file, c.content);
    fs::last_write_time(file, c.time);
    r = save("third save", second);
    ASSERT_TRUE(r["ok"]) << c.what << r;
    EXPECT_EQ(r["value"]["changed"], true) << c.what;
    EXPECT_EQ(contentOf(file), c.content) << c.what;
  }
  r = save("third save", "");
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(contentOf(file), "third save");
  fs::remove(file);  // a file that is gone loses nothing by being written
  ASSERT_TRUE(save("fourth save", r["value"]["stamp"])["ok"]);
  EXPECT_EQ(contentOf(file), "fourth save");
}

TEST(SiteCommands, AFileNotUtf8OrTooLargeIsRefusedInRussian) {
  TempDir dir;
  DialogWindow window;
  Front front(window);
  const fs::path cp1251 = dir.path / "Школа.vostrel", large = dir.path / "large.json";
  write(cp1251, "{\"format\": \"vostrel-site\", \"version\": 1, \"name\": \"\xD8\xEA\xEE\xEB\xE0\"}");
  { std::ofstream(large, std::ios::binary).seekp(static_cast<std::streamoff>(kSiteFileLimit)) << 'x'; }
  window.answer = cp1251.string();
  json r = send({{"cmd", "site.open"}}, front);
  EXPECT_FALSE(r["ok"]);
  EXPECT_EQ(r["error"], kNotUtf8Text);
  front.granted.grant(large.string());
  r = send({{"cmd", "site.read"}, {"args", {{"path", large.string()}}}}, front);
  EXPECT_EQ(r["error"], kFileTooLargeText);
  EXPECT_EQ(givenFileMessage(large.string(), front.granted)["error"], kFileTooLargeText);
}

// Temporary files an interrupted write left go at the next write in their
// folder, once an hour old; nothing else is touched.
TEST(SiteFiles, TemporariesLeftByAnInterruptedWriteGoAtTheNextWrite) {
  TempDir dir;
  const auto now = fs::file_time_type::clock::now();
  const auto old = now - std::chrono::hours(2);
  const struct {
    const char* name;
    fs::file_time_type time;
    bool removed;
  } files[] = {
      {"Школа.vostrel.vostrel-tmp-123456789", old, true},
      {"data.db.vostrel-tmp-7", old, true},
      {"Школа.vostrel.vostrel-tmp-42", now - std::chrono::minutes(50), false},  // a write perhaps under way
      {"Школа.vostrel.tmp-123", old, false},
      {"a.vostrel-tmp-12x", old, false},
      {".vostrel-tmp-12", old, false},
      {"a.vostrel-tmp-", old, false},
      {"notes.txt", old, false},
  };
  for (const auto& f : files) {
    write(dir.path / f.name, "x");
    fs::last_write_time(dir.path / f.name, f.time);
  }
  fs::create_directory(dir.path / "b.vostrel-tmp-1");
  fs::last_write_time(dir.path / "b.vostrel-tmp-1", old);
  write(dir.path.parent_path() / ("outside-" + std::to_string(::getpid())), "keep");
  fs::create_symlink(dir.path.parent_path() / ("outside-" + std::to_string(::getpid())), dir.path / "c.vostrel-tmp-2");

  ASSERT_EQ(writeFileAtomically(dir.path / "Школа.vostrel", "site"), "");
  for (const auto& f : files) EXPECT_EQ(fs::exists(dir.path / f.name), !f.removed) << f.name;
  EXPECT_TRUE(fs::is_directory(dir.path / "b.vostrel-tmp-1"));
  EXPECT_TRUE(fs::is_symlink(dir.path / "c.vostrel-tmp-2"));
  EXPECT_EQ(contentOf(dir.path.parent_path() / ("outside-" + std::to_string(::getpid()))), "keep");
  fs::remove(dir.path.parent_path() / ("outside-" + std::to_string(::getpid())));
}

TEST(SiteCommands, DirectionMarksInTheTitleAreShownAsSuch) {
  const struct {
    const char* title;
    const char* shown;
  } cases[] = {
      {"Школа — Vostrel", "Школа — Vostrel"},
      {"\u202Elonrev.exe — Vostrel", "<U+202E>lonrev.exe — Vostrel"},
      {"a\u202Ab\u202Bc\u202Cd\u202De", "a<U+202A>b<U+202B>c<U+202C>d<U+202D>e"},
      {"\u2066\u2067\u2068\u2069", "<U+2066><U+2067><U+2068><U+2069>"},
      {"\u200E\u200F\u061C", "<U+200E><U+200F><U+061C>"},
      {"\u200D\u2065\u206A\u2029 — kept", "\u200D\u2065\u206A\u2029 — kept"},
      {"cut \xE2\x80", "cut \xE2\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(withVisibleDirectionMarks(c.title), c.shown) << c.title;
  DialogWindow window;
  Front front(window);
  send({{"cmd", "window.site"}, {"args", {{"title", "• \u202Eabc — Vostrel"}, {"unsaved", true}}}}, front);
  EXPECT_EQ(window.title, "• <U+202E>abc — Vostrel");
}

}  // namespace
}  // namespace vostrel
