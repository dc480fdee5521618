// The WebView2 declarations the Windows back end compiles against: the
// SDK's own header where the build has the SDK (MSVC release builds), the
// program's own declarations otherwise (mingw-w64, webview2_api.h).
#pragma once

#ifdef VOSTREL_WEBVIEW2_SDK
#include <WebView2.h>
#else
#include "shell/platform/windows/webview2_api.h"
#endif
