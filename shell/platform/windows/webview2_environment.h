// Creating the web view environment: where the WebView2 runtime is, and the
// environment made from it, handed to `created` when ready.
#pragma once

#include <string>

#include "shell/platform/windows/webview2.h"

namespace vostrel {

// The runtime's client id, the same for every installation of the
// evergreen runtime (Microsoft's documents name it for detecting one).
inline constexpr wchar_t kWebViewRuntimeClient[] = L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// Starts creating the environment whose data lives in `userDataFolder`.
// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no runtime is installed.
HRESULT createWebViewEnvironment(const std::wstring& userDataFolder,
                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* created);

}  // namespace vostrel
