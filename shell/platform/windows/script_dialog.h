// The page's message box, yes/no question and text prompt as the program's
// own Win32 dialog: the program's title, Russian buttons whatever the
// system's language, modal to the main window, Enter and Escape.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>

#include "shell/front/dialogs.h"

namespace vostrel {

// The typed text for a prompt, an empty text for an accepted message or
// question; nothing when the user cancelled.
std::optional<std::wstring> runScriptDialog(HWND owner, DialogKind kind, const std::wstring& message,
                                            const std::wstring& defaultText);

}  // namespace vostrel
