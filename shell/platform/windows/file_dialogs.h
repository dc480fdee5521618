// The system's save and open dialogs, modal to the window, with the
// program's Russian titles and file kinds.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace vostrel {

// A kind of file a dialog offers: its name and its patterns ("*.vostrel").
struct FileKind {
  std::wstring name;
  std::wstring patterns;
};

struct FileDialog {
  std::wstring title;
  std::vector<FileKind> kinds;  // the first is chosen at the start
  std::wstring folder;          // where it opens; empty: the system's choice
  std::wstring name;            // the suggested name (save dialogs)
  std::wstring extension;       // added to a typed name without one (save dialogs), no dot
};

// The chosen path, or nothing when the dialog was cancelled. A save dialog
// asks before an existing file is replaced.
std::optional<std::wstring> askSavePath(HWND owner, const FileDialog& dialog);
std::optional<std::wstring> askOpenPath(HWND owner, const FileDialog& dialog);

// The folder part of a path ("C:\a\b.txt" -> "C:\a"), and the name part.
std::wstring folderOf(const std::wstring& path);
std::wstring nameOf(const std::wstring& path);

}  // namespace vostrel
