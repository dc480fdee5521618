// Script the shell runs in the page before the page's own: the global bridge
// object `window.__VOSTREL__` ({ invoke(cmd, args), opener }) and the
// opener's rule for link clicks.
#pragma once

#include <string_view>

namespace vostrel {

extern const std::string_view kBridgeScript;

}  // namespace vostrel
