/*
 * Checks that a site file is replaced whole or left alone, that only local paths with an accepted
 * extension may be named, and that the commands keep to this. The early tests call the file
 * helpers directly; writeFileAtomically returns an empty string on success and an error text
 * otherwise. The command tests send JSON through handleMessage to a fake window whose answer plays
 * the user's choice, then compare the reply, the window's fields and the bytes on disk. Two tests
 * provoke a failed write by changing a process limit or the folder's permissions, and restore them
 * before looking at the file.
 */
#include "shell/front/site_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "shell/front/commands.h"

namespace vostrel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives an empty string for a file that cannot be opened, so a match with non-empty text shows the
// file is there.
std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TempDir {
  fs::path path;
  TempDir() {
    // Must run inside a test, because the folder is named after the current one; the process id
    // separates runs going on at once.
    path = fs::temp_directory_path() / ("vostrel-site-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    // Entries cannot be removed from a folder without write permission, so the owner's rights are
    // added back before the clean-up.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(path);
  }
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

TEST(SiteFiles, AFolderThatCannotBeWrittenIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  TempDir dir;
  const fs::path file = dir.path / "a.vostrel";
  ASSERT_EQ(writeFileAtomically(file, "the old site"), "");
  // The folder can still be listed and entered, but no entry can be created, renamed or removed.
  // The file's own permissions are unchanged, so the error comes from the folder.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NE(writeFileAtomically(file, "the new site"), "");
  fs::permissions(dir.path, fs::perms::owner_all);
  EXPECT_EQ(contentOf(file), "the old site");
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

struct NoOpener final : Opener {
  bool openUrl(const std::string&) override { return false; }
  bool revealItem(const std::string&) override { return false; }
};

// The system's dialogs, answered as the test says.
struct DialogWindow final : WindowHost {
  // Serves both the save and the open dialog; without a value the dialog counts as cancelled.
  std::optional<std::string> answer;
  std::string suggested, title;
  bool unsaved = false, closed = false;
  void themeChanged(Theme) override {}
  bool showTextMenu(const TextFieldState&) override { return false; }
  bool copyText(const std::string&) override { return false; }
  void siteChanged(const std::string& t, bool u) override { title = t, unsaved = u; }
  void closeWindow() override { closed = true; }
  bool hasSiteDialogs() const override { return true; }
  std::optional<std::string> chooseSiteToSave(const std::string& s) override {
    suggested = s;
    return answer;
  }
  std::optional<std::string> chooseSiteToOpen() override { return answer; }
};

json send(const json& message, WindowHost& window) {
  NoOpener opener;
  // The message goes in as text and the reply is parsed again, so a reply that is not JSON throws
  // and fails the test.
  return json::parse(handleMessage(message.dump(), opener, window));
}

TEST(SiteCommands, SaveAsOpenSaveAndRead) {
  TempDir dir;
  DialogWindow window;
  const std::string chosen = (dir.path / "Школа").string();
  window.answer = chosen;
  // "{1}" is not valid JSON, so the check of the file also shows that the text is stored as given.
  json r = send({{"id", 1}, {"cmd", "site.save_as"}, {"args", {{"suggested", "Школа.vostrel"}, {"text", "{1}"}}}}, window);
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(window.suggested, "Школа.vostrel");
  EXPECT_EQ(r["value"]["path"], chosen + ".vostrel");
  EXPECT_EQ(contentOf(chosen + ".vostrel"), "{1}");

  r = send({{"cmd", "site.save"}, {"args", {{"path", chosen + ".vostrel"}, {"text", "{2}"}}}}, window);
  ASSERT_TRUE(r["ok"]) << r;
  window.answer = chosen + ".vostrel";
  r = send({{"cmd", "site.open"}}, window);
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(r["value"]["text"], "{2}");
  // The reply has one boolean for each path, in the order asked. A path that is no site file gets
  // false whether or not it exists.
  r = send({{"cmd", "site.exists"}, {"args", {{"paths", {chosen + ".vostrel", chosen + "2.vostrel", "/etc/passwd"}}}}},
           window);
  EXPECT_EQ(r["value"], json({true, false, false}));

  window.answer.reset();  // cancelled
  // Cancelling is not an error: the value is null.
  EXPECT_EQ(send({{"cmd", "site.open"}}, window)["value"], nullptr);
  EXPECT_EQ(send({{"cmd", "site.save_as"}, {"args", {{"suggested", "x"}, {"text", "y"}}}}, window)["value"], nullptr);

  r = send({{"cmd", "window.site"}, {"args", {{"title", "• Школа — Vostrel"}, {"unsaved", true}}}}, window);
  EXPECT_TRUE(r["ok"]);
  EXPECT_EQ(window.title, "• Школа — Vostrel");
  EXPECT_TRUE(window.unsaved);
  send({{"cmd", "window.close"}}, window);
  EXPECT_TRUE(window.closed);
}

TEST(SiteCommands, ThePageCannotNameAnyOtherFile) {
  TempDir dir;
  DialogWindow window;
  const std::string other = (dir.path / "notes.txt").string();
  // The three cases are a full path with a wrong extension, a relative path, and an acceptable
  // path with no text.
  for (const json& args : {json{{"path", other}, {"text", "x"}}, json{{"path", "a.vostrel"}, {"text", "x"}},
                           json{{"path", (dir.path / "a.vostrel").string()}}}) {
    const json r = send({{"cmd", "site.save"}, {"args", args}}, window);
    EXPECT_FALSE(r["ok"]) << args;
  }
  EXPECT_FALSE(fs::exists(other));
  EXPECT_FALSE(send({{"cmd", "site.read"}, {"args", {{"path", "/etc/passwd"}}}}, window)["ok"]);
  // This path is acceptable, so the failure comes from the file being absent.
  const json missing = send({{"cmd", "site.read"}, {"args", {{"path", (dir.path / "gone.vostrel").string()}}}}, window);
  EXPECT_FALSE(missing["ok"]);
}

}  // namespace
}  // namespace vostrel
