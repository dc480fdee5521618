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

namespace vostrel {

struct CommandResult {
  bool ok = false;
  nlohmann::json value;  // the answer when ok
  std::string error;     // the report when not
};

CommandResult handleCommand(std::string_view cmd, const nlohmann::json& args, Opener& opener);

// Reads one message, runs it, and gives the reply text. Never throws.
std::string handleMessage(std::string_view message, Opener& opener);

}  // namespace vostrel
