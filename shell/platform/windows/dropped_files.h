// A file dropped on the window. WebView2 gives the page a dropped file's
// content but not its path; the page posts kDropMessage with the File it
// was given beside it, and the web view hands the program each File as an
// object whose path the system knows (ICoreWebView2File).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/platform/windows/webview2.h"

namespace vostrel {

// What the page posts with a drop's files (page/site/drop.js posts the same text).
inline constexpr wchar_t kDropMessage[] = L"{\"event\":\"drop\"}";

// The paths (UTF-8) of the files a drop message carries, in their order;
// nothing when the message is not a drop. Objects that are no file, or a
// file without a path, are left out. The message's origin is the caller's
// to check.
std::optional<std::vector<std::string>> droppedFiles(ICoreWebView2WebMessageReceivedEventArgs* args);

}  // namespace vostrel
