// The system's file dialogs the program shows, as data: each back end draws
// one from its request with the system's own dialog, modal to the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

enum class FileDialogKind { save, open, folder };

// A kind of file a dialog offers: its name and its patterns ("*.vostrel"),
// matched whatever the case of the name.
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
  bool operator==(const FileFilter&) const = default;
};

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::open;
  std::string title;
  std::string accept;               // the accept button, where the system lets the program name it
  std::vector<FileFilter> filters;  // the first is chosen at the start; none: every file
  std::string folder;               // where it opens, when that is a folder; empty: the system's choice
  std::string name;                 // the suggested name (save)
  std::string extension;            // added to a typed name without one (save), no dot
};
// A save dialog asks before an existing file is replaced.

inline constexpr std::string_view kCancelLabel = "Отмена";
inline constexpr std::string_view kFolderDialogTitle = "Выберите папку ControlConfig или её подпапку data";

// The site file dialogs, opening in `folder`.
FileDialogRequest siteSaveDialog(const std::string& suggestedName, const std::string& folder);
FileDialogRequest siteOpenDialog(const std::string& folder);
// The ControlConfig folder, opening at `start`.
FileDialogRequest folderDialog(const std::string& start);
// Where a download the page started goes: the name the page suggested
// ("download" when none), with its extension offered first.
FileDialogRequest downloadDialog(const std::string& folder, const std::string& suggestedName);

}  // namespace vostrel
