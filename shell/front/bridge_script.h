// Scripts the shell runs in the page before the page's own.
//
// kBridgeScript, in the page's own script world: the global bridge object
// `window.__VOSTREL__` ({ invoke(cmd, args), opener, whenSaved(url) }), the
// end of each download the page starts as the shell reports it, the opener's rule for
// link clicks, the report of the page's theme to the window, and (where the
// back end learns of right clicks only from the page) the request for the
// text fields' menu.
//
// relayScript(origin), for WebKit, in a script world of the shell's own:
// WebKit's message handler is registered in that world alone, so neither the
// page's scripts nor any frame inside the page can reach the native side
// directly. The relay carries the bridge's messages, and only from a top
// document whose origin is the app's.
#pragma once

#include <string>
#include <string_view>

namespace vostrel {

extern const std::string_view kBridgeScript;

// Name of the shell's script world in WebKit.
inline constexpr std::string_view kRelayWorld = "vostrel-shell";

std::string relayScript(std::string_view origin);

// How a download the page started ended, told to the page: the address it
// came from (the page's own blob: address), then "saved" with the file's
// path, "cancelled" by the user, or "failed" with the system's reason.
// The message text both back ends send: a JSON object with "event":
// "download". WebView2 posts it as a web message; WebKit runs
// pageEventScript of it in the shell's script world.
enum class DownloadEnd { saved, cancelled, failed };
std::string downloadEndMessage(std::string_view url, DownloadEnd end, std::string_view pathOrReason);
std::string pageEventScript(std::string_view message);

}  // namespace vostrel
