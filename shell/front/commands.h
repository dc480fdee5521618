// The page-to-native bridge: the one allowlist of what the page can ask the
// native side to do. Messages and replies are JSON texts:
//   page -> native  {"id": 7, "cmd": "greet", "args": {"name": "Мир"}}
//   native -> page  {"id": 7, "ok": true, "value": "Hello, Мир! ..."}
//                   {"id": 7, "ok": false, "error": "command x not found"}
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "shell/front/opener.h"
#include "shell/front/text_menu.h"
#include "shell/front/theme.h"

namespace vostrel {

// What the shell's own script in the page asks of the window around it.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The page's theme changed (or was read at start-up): the window paints
  // its background to match and remembers it for the next start.
  virtual void themeChanged(Theme theme) = 0;
  // A right click in a text field, where the back end learns of it only from
  // the page. `field.clipboardHasText` is the back end's to find out. False
  // when no menu was shown.
  virtual bool showTextMenu(const TextFieldState& field) = 0;
  // Puts the text on the system clipboard; false when the system refused.
  // The page's own clipboard write needs a user's gesture the web view may
  // not see, and its fallback lays out the whole text in a hidden field.
  virtual bool copyText(const std::string& text) = 0;
};

struct CommandResult {
  bool ok = false;
  nlohmann::json value;  // the answer when ok
  std::string error;     // the report when not
};

CommandResult handleCommand(std::string_view cmd, const nlohmann::json& args, Opener& opener, WindowHost& window);

// Reads one message, runs it, and gives the reply text. Never throws.
std::string handleMessage(std::string_view message, Opener& opener, WindowHost& window);

}  // namespace vostrel
