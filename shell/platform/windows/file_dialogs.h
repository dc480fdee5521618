// The system's save and open dialogs, modal to the window, drawn from the
// front's request (shell/front/file_dialog.h).
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>

#include "shell/front/file_dialog.h"

namespace vostrel {

// The chosen path, or nothing when the dialog was cancelled. A save dialog
// asks before an existing file is replaced. Save and open dialogs only.
std::optional<std::wstring> askPath(HWND owner, const FileDialogRequest& request);

// The folder part of a path ("C:\a\b.txt" -> "C:\a"), and the name part.
std::wstring folderOf(const std::wstring& path);
std::wstring nameOf(const std::wstring& path);

}  // namespace vostrel
