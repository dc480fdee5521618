// The page-to-native bridge: the one allowlist of what the page can ask the
// native side to do. Messages and replies are JSON texts:
//   page -> native  {"id": 7, "cmd": "greet", "args": {"name": "Мир"}}
//   native -> page  {"id": 7, "ok": true, "value": "Hello, Мир! ..."}
//                   {"id": 7, "ok": false, "error": "command x not found"}
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/front/granted_paths.h"
#include "shell/front/opener.h"
#include "shell/front/page_crashes.h"
#include "shell/front/text_menu.h"
#include "shell/front/theme.h"

namespace vostrel {

// What the shell's own script in the page asks of the window around it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The page's theme changed (or was read at start-up): the window paints
  // its background to match and remembers it for the next start.
  virtual void themeChanged(Theme theme) = 0;
  // A right click in a text field, where the back end learns of it only from
  // the page. `field.clipboardHasText` is the back end's to find out. False
  // when no menu was shown.
  virtual bool showTextMenu(const TextFieldState& field) = 0;
  // Puts the text on the system clipboard; false when the system refused.
  // The page's own clipboard write needs a user's gesture the web view may
  // not see, and its fallback lays out the whole text in a hidden field.
  virtual bool copyText(const std::string& text) = 0;

  // The site the page works on: the window's title, and whether it has
  // changes not yet saved, in which case closing the window asks the page
  // first (the page's "close" event) rather than closing.
  virtual void siteChanged(const std::string& title, bool unsaved) { (void)title, (void)unsaved; }
  // Closes the window without asking the page again (it has asked the user).
  virtual void closeWindow() {}
  // Whether the back end shows the system's dialogs for site files; without
  // them the page uses the web view's own choosers and downloads.
  virtual bool hasSiteDialogs() const { return false; }
  // The system's save and open dialogs for site files, each modal to the
  // window: the chosen path (UTF-8), or nothing when the user cancelled.
  virtual std::optional<std::string> chooseSiteToSave(const std::string& suggestedName) {
    (void)suggestedName;
    return std::nullopt;
  }
  virtual std::optional<std::string> chooseSiteToOpen() { return std::nullopt; }
  // The files the program was given to open (its command line) that the
  // page has not yet taken; taking them empties the list.
  virtual std::vector<std::string> takeGivenFiles() { return {}; }

  // The system's folder dialog, titled `title`, opening at `start` where
  // that is a folder: the chosen folder (UTF-8), or nothing when cancelled.
  // Without one (hasFolderDialog false) the page uses the web view's own
  // folder access, where it has any.
  virtual bool hasFolderDialog() const { return false; }
  virtual std::optional<std::string> chooseFolder(const std::string& title, const std::string& start) {
    (void)title, (void)start;
    return std::nullopt;
  }
  // The folder the user chose last: the page's folder commands reach
  // nothing outside it.
  std::optional<std::filesystem::path> chosenFolder;
  // The page's crashes; the page tells of each start (window.page_started)
  // and learns whether it follows a crash.
  PageCrashes pageCrashes;
  // The site files the user named to the program: the site commands reach
  // no other. The commands add what the dialogs answer; the back ends add
  // what is given otherwise (givenFileMessage).
  GrantedPaths granted;
  // The per-user data folder, where the working copy is kept as a file
  // (working_copy.h); without one the page keeps it in the web view's store.
  std::optional<std::filesystem::path> dataFolder;
};

inline constexpr const char* kFolderDialogTitle = "Выберите папку ControlConfig или её подпапку data";

// A file given to the program (its command line, a second start, a drop),
// as the page takes it: { name, path, data, stamp } with the bytes in
// base64 and the stamp as site.read gives it, or
// { name, path, error } when it could not be read. The user named the
// file, so the site commands may reach it from now on (`granted`).
nlohmann::json givenFileMessage(const std::string& path, GrantedPaths& granted);

// The window's title with the characters that change the direction of the
// text around them (which could make a name read as another: "…exe.vostrel"
// shown as "…lertsov.exe") shown as visible marks, "<U+202E>".
std::string withVisibleDirectionMarks(std::string_view title);

struct CommandResult {
  bool ok = false;
  nlohmann::json value;  // the answer when ok
  std::string error;     // the report when not
};

CommandResult handleCommand(std::string_view cmd, const nlohmann::json& args, Opener& opener, WindowHost& window);

// Reads one message, runs it, and gives the reply text. Never throws.
std::string handleMessage(std::string_view message, Opener& opener, WindowHost& window);

}  // namespace vostrel
