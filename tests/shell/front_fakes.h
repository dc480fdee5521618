// What the shell front's tests stand in for: an opener that opens nothing,
// a window that paints, menus, copies and shows nothing, a folder of the
// test's own, and a file's bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "shell/front/commands.h"
#include "shell/front/front.h"

namespace vostrel::test {

inline std::string contentOf(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder under the system's temporary folder named after the kind of
// test, the process and the test running, so that tests run at once never
// share one; emptied before the test and removed after it, its owner's
// rights given back first for a test that took them away.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& kind) {
    path = std::filesystem::temp_directory_path() /
           ("vostrel-" + kind + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

struct NoOpener final : Opener {
  bool openUrl(const std::string&) override { return false; }
  bool revealItem(const std::string&) override { return false; }
};

// A window with no paint, title, dialogs, text menu or clipboard of its
// own, that closes nothing and tells the page nothing; a test adds what it
// asks of the window.
struct QuietWindow : WindowHost {
  void paint(Theme) override {}
  void setTitle(const std::string&) override {}
  bool hasDialog(FileDialogKind) const override { return false; }
  std::optional<std::string> runDialog(const FileDialogRequest&) override { return std::nullopt; }
  bool copyText(const std::string&) override { return false; }
  bool showTextMenu(const TextFieldState&) override { return false; }
  void tellPage(const std::string&) override {}
  void close() override {}
};

}  // namespace vostrel::test
