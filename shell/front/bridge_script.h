// Scripts the shell runs in the page before the page's own.
//
// kBridgeScript, in the page's own script world: the global bridge object
// `window.__VOSTREL__` ({ invoke(cmd, args), opener }), the opener's rule for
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

}  // namespace vostrel
