#include "shell/front/folder_access.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "shell/front/commands.h"
#include "tests/shell/front_fakes.h"

namespace vostrel {
namespace {

using test::contentOf;
using test::NoOpener;
using test::QuietWindow;

namespace fs = std::filesystem;
using nlohmann::json;

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct Folder {
  fs::path root;
  Folder() {
    // The process id and test name keep parallel runs apart. The name comes from the running test,
    // so a Folder can only be made inside a test body.
    root = fs::temp_directory_path() / ("vostrel-folder-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "ControlConfig" / "data");
  }
  // remove_all deletes a symbolic link itself and does not follow it, so a link back to root does
  // no harm here.
  ~Folder() { fs::remove_all(root); }
};

TEST(FolderAccess, OnlyPlainNamesInsideTheChosenFolder) {
  Folder f;
  const fs::path chosen = f.root / "ControlConfig";
  // This name is plain, but it leads to the parent of the chosen folder; only resolving the link
  // shows that.
  fs::create_symlink(f.root, chosen / "up");
  fs::create_symlink(chosen / "data", chosen / "same");
  // data.db is not created in this test, so a path is returned for a file that does not exist yet.
  EXPECT_EQ(insideFolder(chosen, {"data", "data.db"}), chosen / "data" / "data.db");
  EXPECT_EQ(insideFolder(chosen, {"same", "data.db"}), chosen / "same" / "data.db");  // a link that stays inside
  for (const std::vector<std::string>& names :
       std::vector<std::vector<std::string>>{{".."}, {"data", ".."}, {"."}, {""}, {"/etc"}, {"a/b"}, {"a\\b"},
                                             {"C:"}, {"x\n"}, {"up", "other"}}) {
    EXPECT_FALSE(insideFolder(chosen, names)) << names.front();
  }
}

TEST(FolderAccess, ANewFileNeverReplacesOne) {
  Folder f;
  const fs::path backup = f.root / "data.db.backup_1";
  EXPECT_EQ(writeNewFile(backup, "first"), "");
  EXPECT_NE(writeNewFile(backup, "second"), "");
  EXPECT_EQ(contentOf(backup), "first");
  // A third entry would be a temporary file left by one of the two writes.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.root), fs::directory_iterator()), 2);  // and the folder
}

// A temporary file an interrupted write left in the folder goes at the
// next write there, once it is an hour old; a younger one may be a write
// under way and stays.
TEST(FolderAccess, TemporaryFilesOfAnInterruptedWriteGoAtTheNext) {
  Folder f;
  const fs::path old = f.root / "data.db.backup_1.vostrel-tmp-4242";
  const fs::path young = f.root / "data.db.backup_2.vostrel-tmp-4243";
  put(old, "half");
  put(young, "half");
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(writeNewFile(f.root / "data.db.backup_3", "whole"), "");
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(young));
  EXPECT_EQ(contentOf(f.root / "data.db.backup_3"), "whole");
}

TEST(FolderAccess, Base64BothWays) {
  // Lengths 0 to 3 cover each padding case. The last value needs its explicit length of 9, since
  // it starts with a zero byte that would otherwise end the string.
  for (const std::string bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                  std::string("\0\xff\x10SQLite", 9)}) {
    EXPECT_EQ(fromBase64(toBase64(bytes)), bytes);
  }
  EXPECT_EQ(toBase64("abcd"), "YWJjZA==");
  // Seven characters, not a multiple of four; the next has padding inside its first group, and the
  // last a character outside the alphabet.
  EXPECT_FALSE(fromBase64("YWJjZA="));
  EXPECT_FALSE(fromBase64("YW=jZA=="));
  EXPECT_FALSE(fromBase64("YWJj*A=="));
}

struct FolderWindow final : QuietWindow {
  std::optional<std::string> answer;
  std::string title, start;
  bool hasDialog(FileDialogKind kind) const override { return kind == FileDialogKind::folder; }
  std::optional<std::string> runDialog(const FileDialogRequest& request) override {
    EXPECT_EQ(request.kind, FileDialogKind::folder);
    title = request.title, start = request.folder;
    return answer;
  }
};

json send(const json& message, Front& front) {
  NoOpener opener;
  return json::parse(handleMessage(message.dump(), opener, front));
}

TEST(FolderCommands, ReadAndWriteInsideTheChosenFolderOnly) {
  Folder f;
  FolderWindow window;
  Front front(window);
  const fs::path chosen = f.root / "ControlConfig";
  put(chosen / "data" / "data.db", "old");
  put(f.root / "outside.db", "keep");
  window.answer = chosen.string();
  json r = send({{"cmd", "folder.choose"}, {"args", {{"start", "/last"}}}}, front);
  ASSERT_TRUE(r["ok"]) << r;
  EXPECT_EQ(window.title, "Выберите папку ControlConfig или её подпапку data");
  EXPECT_EQ(window.start, "/last");
  EXPECT_EQ(r["value"]["name"], "ControlConfig");

  EXPECT_EQ(send({{"cmd", "folder.stat"}, {"args", {{"path", {"data"}}}}}, front)["value"]["kind"], "folder");
  EXPECT_EQ(send({{"cmd", "folder.stat"}, {"args", {{"path", {"data.db"}}}}}, front)["value"]["kind"], "none");
  r = send({{"cmd", "folder.read"}, {"args", {{"path", {"data", "data.db"}}}}}, front);
  EXPECT_EQ(r["value"]["data"], toBase64("old"));

  r = send({{"cmd", "folder.write"}, {"args", {{"path", {"data", "data.db.backup_x"}}, {"data", toBase64("old")}, {"fresh", true}}}}, front);
  EXPECT_TRUE(r["ok"]) << r;
  r = send({{"cmd", "folder.write"}, {"args", {{"path", {"data", "data.db.backup_x"}}, {"data", toBase64("new")}, {"fresh", true}}}}, front);
  EXPECT_FALSE(r["ok"]) << "an existing backup is never replaced";
  r = send({{"cmd", "folder.write"}, {"args", {{"path", {"data", "data.db"}}, {"data", toBase64("new")}, {"fresh", false}}}}, front);
  EXPECT_TRUE(r["ok"]) << r;
  EXPECT_EQ(contentOf(chosen / "data" / "data.db"), "new");
  EXPECT_EQ(contentOf(chosen / "data" / "data.db.backup_x"), "old");

  for (const json& path : {json{"..", "outside.db"}, json{"/etc/passwd"}, json{"data", "..", "..", "outside.db"}}) {
    r = send({{"cmd", "folder.write"}, {"args", {{"path", path}, {"data", toBase64("x")}, {"fresh", false}}}}, front);
    EXPECT_FALSE(r["ok"]) << path;
    EXPECT_FALSE(send({{"cmd", "folder.read"}, {"args", {{"path", path}}}}, front)["ok"]) << path;
  }
  EXPECT_EQ(contentOf(f.root / "outside.db"), "keep");

  window.answer.reset();
  EXPECT_EQ(send({{"cmd", "folder.choose"}}, front)["value"], nullptr);
}

}  // namespace
}  // namespace vostrel
