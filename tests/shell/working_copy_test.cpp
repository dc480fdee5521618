#include "shell/front/working_copy.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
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

// A folder of the test's own (front_fakes.h).
struct TempDir : test::TempDir {
  TempDir() : test::TempDir("copy") {}
};

using Window = QuietWindow;

CommandResult run(Front& front, std::string_view cmd, const json& args = json::object()) {
  NoOpener opener;
  return handleCommand(cmd, args, opener, front);
}

TEST(WorkingCopyFile, WrittenWholeIntoTheDataFolderAndReadBack) {
  TempDir dir;
  Window window;
  Front front(window);
  front.dataFolder = dir.path / "com.kelvar.vostrel";  // not there yet: made at the first write
  CommandResult r = run(front, "workcopy.read");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value, json({{"text", nullptr}})) << "no file yet";
  const std::string text = R"({"format":"vostrel-working-copy","version":1,"texts":{"dahua_site":"{}"}})";
  ASSERT_TRUE(run(front, "workcopy.write", {{"text", text}}).ok);
  ASSERT_TRUE(run(front, "workcopy.write", {{"text", text + "\n"}}).ok);
  EXPECT_EQ(contentOf(*front.dataFolder / "working_copy.json"), text + "\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(*front.dataFolder), fs::directory_iterator()), 1)
      << "no temporary file is left";
  r = run(front, "workcopy.read");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value, json({{"text", text + "\n"}}));

  r = run(front, "workcopy.write", {{"text", 5}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "invalid args `text` for command `workcopy.write`: expected a text");
}

TEST(WorkingCopyFile, WithoutADataFolderThePageKeepsItsOwnStore) {
  Window window;
  Front front(window);
  for (const char* cmd : {"workcopy.read", "workcopy.write"}) {
    const CommandResult r = run(front, cmd, {{"text", "x"}});
    EXPECT_TRUE(r.ok && r.value.is_null()) << cmd;
  }
}

// A folder that cannot be written, even by root: its parent is a file.
TEST(WorkingCopyFile, AnUnwritableFolderIsReportedWithTheSystemsWords) {
  TempDir dir;
  std::ofstream(dir.path / "plain-file") << "x";
  Window window;
  Front front(window);
  front.dataFolder = dir.path / "plain-file" / "com.kelvar.vostrel";
  const CommandResult r = run(front, "workcopy.write", {{"text", "{}"}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, std::make_error_code(std::errc::not_a_directory).message());
  EXPECT_EQ(writeWorkingCopy(*front.dataFolder, "{}"), r.error);
  EXPECT_TRUE(run(front, "workcopy.read").ok) << "nothing to read is no failure";
}

// The disk filling up in the middle of a write: the previous copy stays
// whole under its name, and no part of the new one is left.
TEST(WorkingCopyFile, AWriteThatRunsOutOfRoomLeavesThePreviousCopyWhole) {
  TempDir dir;
  ASSERT_EQ(writeWorkingCopy(dir.path, "the previous copy"), "");
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{64, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = writeWorkingCopy(dir.path, std::string(4096, 'n'));
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(error, std::make_error_code(std::errc::file_too_large).message());
  EXPECT_EQ(readWorkingCopy(dir.path).text, "the previous copy");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// A copy that is there but cannot be read is moved aside under a name of
// its own (never over an earlier one), so that the next write keeps it.
TEST(WorkingCopyFile, ACopyThatCannotBeReadIsToldAndMovedAside) {
  TempDir dir;
  std::ofstream(dir.path / "working_copy.unreadable.json") << "an earlier one";
  fs::create_directories(dir.path / "working_copy.json" / "inside");
  Window window;
  Front front(window);
  front.dataFolder = dir.path;
  const CommandResult r = run(front, "workcopy.read");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value["text"], nullptr);
  EXPECT_NE(r.value["error"], "");
  EXPECT_EQ(r.value["kept"], "working_copy.unreadable-2.json");
  EXPECT_TRUE(fs::is_directory(dir.path / "working_copy.unreadable-2.json" / "inside"));
  EXPECT_EQ(contentOf(dir.path / "working_copy.unreadable.json"), "an earlier one");
  EXPECT_EQ(run(front, "workcopy.read").value, json({{"text", nullptr}})) << "none in its place";
}

}  // namespace
}  // namespace vostrel
