// The window's part of the program that is the same on every system: what
// the page's commands ask of the window and what the back end tells of it,
// decided once. The back end (shell/platform/*) does the drawing, through
// its WindowHost, and calls the front from its events.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shell/front/file_dialog.h"
#include "shell/front/granted_paths.h"
#include "shell/front/page_crashes.h"
#include "shell/front/theme.h"
#include "shell/front/window_host.h"

namespace vostrel {

class Front {
 public:
  explicit Front(WindowHost& host) : window(host) {}
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;

  // The per-user data folder: the working copy's file, the site files the
  // user named and the theme of the last run are kept there. Read here.
  void useDataFolder(const std::filesystem::path& folder);
  // The theme the window is painted in: the page's last one, at the start
  // the one remembered from the last run.
  Theme theme() const { return theme_; }

  // --- asked by the page (commands.h) ---
  // The page's theme changed (or was read at its start): the window paints
  // it and it is remembered for the next start.
  void themeChanged(Theme theme);
  // The window's title, and whether the site has changes not yet saved, in
  // which case closing the window asks the page first.
  void siteChanged(const std::string& title, bool unsaved);
  // The page has asked the user: the window closes without asking again.
  void closeWindow();
  // The files given to the program that the page has not yet taken; from
  // now on files given go to the page at once.
  std::vector<std::string> takeGivenFiles();
  // The site file dialogs, opening where the last one was answered (at
  // first in the user's documents): the chosen path, or nothing.
  std::optional<std::string> chooseSiteToSave(const std::string& suggestedName);
  std::optional<std::string> chooseSiteToOpen();

  // --- told by the back end ---
  // The files of the program's command line, taken by the page at its start.
  void startWith(std::vector<std::string> files);
  // A file given to the running program (a second start's, a drop's): the
  // page takes it as one of the command line, at once when it has started,
  // else at its start.
  void fileGiven(const std::string& path);
  // The user closes the window: true when the page was asked (it has
  // unsaved changes and is there to answer) and the window stays.
  bool closeAsked();
  // The page's process died at `now`: load the page again or give up. Files
  // given meanwhile wait for the page loaded again.
  CrashAnswer pageCrashed(CrashClock::time_point now);
  // A download waits for the user to say where it goes. `answer` takes the
  // path chosen in its save dialog, or nothing when cancelled.
  using SaveAnswer = std::function<void(const std::optional<std::string>& chosen)>;
  // Whether the user chose `path` in a download's save dialog of this run.
  bool savedByUser(const std::string& path) const { return savedDownloads_.count(path) > 0; }
  void downloadStarting(const std::string& folder, const std::string& suggestedName, SaveAnswer answer);
  // Runs the waiting downloads' save dialogs, one after the other in the
  // order they came, never one over another: a call while a dialog is open
  // returns at once, and the downloads it adds are asked after that one.
  // The back end calls it from its own queue, outside the web view's event.
  void askDownloadPlaces();

  WindowHost& window;
  // The folder the user chose last: the page's folder commands reach
  // nothing outside it.
  std::optional<std::filesystem::path> chosenFolder;
  // The page's crashes; the page tells of each start (window.page_started)
  // and learns whether it follows a crash.
  PageCrashes pageCrashes;
  // The site files the user named to the program: the site commands reach
  // no other. The commands add what the dialogs answer, givenFileMessage
  // what is given otherwise.
  GrantedPaths granted;
  // The per-user data folder, where the working copy is kept as a file
  // (working_copy.h); without one the page keeps it in the web view's store.
  std::optional<std::filesystem::path> dataFolder;
  // Where the first site dialog opens: the user's documents folder.
  std::string documentsFolder;

 private:
  std::string siteFolder() const;
  std::optional<std::string> remembered(std::optional<std::string> chosen);

  std::filesystem::path themeFile_;
  Theme theme_ = Theme::Light;
  std::optional<Theme> rememberedTheme_;  // what the file holds
  bool unsaved_ = false;  // the page's site has changes not yet saved
  bool closing_ = false;  // the page has asked the user and closes the window
  std::vector<std::string> given_;  // files given, until the page takes them
  bool givenTaken_ = false;         // the page has taken them: files given later go to it at once
  std::string lastSiteFolder_;      // where the last site file dialog was answered
  struct PendingSave {
    FileDialogRequest dialog;
    SaveAnswer answer;
  };
  std::deque<PendingSave> saves_;  // downloads whose save dialog is still to come
  bool saving_ = false;            // a download's save dialog is open
  std::set<std::string> savedDownloads_;  // where the user put them
};

// A file given to the program (its command line, a second start, a drop),
// as the page takes it: { event: "open", name, path, data, stamp } with the
// bytes in base64 and the stamp as site.read gives it, or
// { event: "open", name, path, error } when it could not be read. The user
// named the file, so the site commands may reach it from now on (`granted`).
nlohmann::json givenFileMessage(const std::string& path, GrantedPaths& granted);

// The window's title with the characters that change the direction of the
// text around them (which could make a name read as another: "…exe.vostrel"
// shown as "…lertsov.exe") shown as visible marks, "<U+202E>".
std::string withVisibleDirectionMarks(std::string_view title);

}  // namespace vostrel
