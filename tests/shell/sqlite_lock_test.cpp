// What the folder commands tell of a data.db that SQLite is at work on:
// another program (a child process here, with SQLite itself) holding a write
// transaction, a program that ended in the middle of a write (its hot
// journal left), one that ended with committed changes still in its log.
#include "shell/front/sqlite_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shell/front/commands.h"
#include "tests/shell/front_fakes.h"

namespace vostrel {
namespace {

using test::contentOf;
using test::NoOpener;
using test::QuietWindow;

namespace fs = std::filesystem;
using nlohmann::json;

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "?");
    _exit(3);
  }
}

// A program beside the test: runs `work` on data.db with SQLite, tells it
// is done, then stays (holding what it holds) until released, or ends at
// once without closing anything when `crash`.
class OtherProgram {
 public:
  OtherProgram(const fs::path& file, const std::function<void(sqlite3*)>& work, bool crash) {
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      sqlite3* db = nullptr;
      if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
      work(db);
      char c = 1;
      if (::write(ready[1], &c, 1) != 1) _exit(4);
      if (!crash) (void)!::read(release[0], &c, 1);
      _exit(0);  // nothing closed, nothing rolled back: as a crash leaves it
    }
    ::close(ready[1]);
    ::close(release[0]);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1) << "the other program did its work";
    ::close(ready[0]);
    release_ = release[1];
    if (crash) wait();
  }
  ~OtherProgram() { wait(); }

  void wait() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
};

struct Window final : QuietWindow {
  bool hasDialog(FileDialogKind kind) const override { return kind == FileDialogKind::folder; }
};

struct Folder {
  fs::path root;
  Window window;
  Front front{window};
  explicit Folder(const std::string& tag = "") {
    root = fs::temp_directory_path() / ("vostrel-lock-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + tag);
    fs::remove_all(root);
    fs::create_directories(root / "data");
    front.chosenFolder = root;
    sqlite3* db = nullptr;
    sqlite3_open((root / "data" / "data.db").c_str(), &db);
    exec(db, "create table ControlInfo(ControlID, ControlName); insert into ControlInfo values (1, 'П');"
             "create table LinkageFormulaListInfo(ControlID, LinkageFormula, GasLinkage);");
    sqlite3_close(db);
  }
  ~Folder() { fs::remove_all(root); }
  fs::path db() const { return root / "data" / "data.db"; }
  json busy() {
    NoOpener opener;
    const json r = json::parse(
        handleMessage(json{{"cmd", "folder.busy"}, {"args", {{"path", {"data", "data.db"}}}}}.dump(), opener, front));
    EXPECT_TRUE(r["ok"]) << r;
    return r["value"];
  }
};

TEST(DatabaseBusy, ADatabaseNobodyHasOpenIsFree) {
  Folder f;
  EXPECT_EQ(f.busy(), (json{{"wal", 0}, {"journal", 0}, {"locked", false}}));
}

TEST(DatabaseBusy, AWriteTransactionOfAnotherProgramIsALock) {
  Folder f;
  {
    OtherProgram holder(f.db(), [](sqlite3* db) { exec(db, "BEGIN IMMEDIATE"); }, false);
    EXPECT_EQ(f.busy()["locked"], true);
    EXPECT_EQ(sqliteLockHeld(f.db()).held, true);
  }
  // Ended: the lock went with it.
  EXPECT_EQ(f.busy()["locked"], false);
}

// A write cut off in the middle: the journal of the pages it changed stays,
// and SQLite would roll the file back at its next opening.
TEST(DatabaseBusy, AHotJournalIsSeen) {
  Folder f;
  OtherProgram crashed(
      f.db(),
      [](sqlite3* db) {
        exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1; BEGIN;");
        for (int i = 0; i < 200; ++i)
          exec(db, "insert into LinkageFormulaListInfo values (1, '" + std::string(200, 'x') + "', 0)");
      },
      true);
  const json b = f.busy();
  EXPECT_GT(b["journal"].get<std::uint64_t>(), 0u) << b;
  EXPECT_EQ(b["locked"], false) << "the program is gone; its journal is what says so";
}

// Committed changes still in the log: the file alone does not hold them.
TEST(DatabaseBusy, ALogWithCommittedChangesIsSeen) {
  Folder f;
  OtherProgram crashed(
      f.db(),
      [](sqlite3* db) {
        exec(db, "PRAGMA journal_mode=WAL; insert into LinkageFormulaListInfo values (1, 'новая', 0);");
      },
      true);
  const json b = f.busy();
  EXPECT_GT(b["wal"].get<std::uint64_t>(), 0u) << b;
  EXPECT_EQ(b["journal"], 0);
}

// A data.db in the folder that is a link to a file elsewhere is told as
// such, and nothing reaches through it.
TEST(DatabaseBusy, ALinkLeadingOutOfTheFolderIsToldAsSuch) {
  Folder f;
  fs::create_directories(f.root / "elsewhere");
  fs::rename(f.db(), f.root / "elsewhere" / "data.db");
  Folder chosen("-chosen");  // a second folder, whose data.db links into the first
  fs::remove(chosen.db());
  fs::create_symlink(f.root / "elsewhere" / "data.db", chosen.db());
  NoOpener opener;
  const auto send = [&](const char* cmd) {
    return json::parse(handleMessage(json{{"cmd", cmd}, {"args", {{"path", {"data", "data.db"}}}}}.dump(), opener,
                                     chosen.front));
  };
  EXPECT_EQ(send("folder.stat")["value"], (json{{"kind", "outside"}}));
  EXPECT_FALSE(send("folder.read")["ok"]);
  EXPECT_FALSE(send("folder.busy")["ok"]);
}

}  // namespace
}  // namespace vostrel
