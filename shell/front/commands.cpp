#include "shell/front/commands.h"

#include <optional>
#include <utility>

#include "shell/front/app_config.h"
#include "shell/front/paths.h"

namespace vostrel {

namespace {

using nlohmann::json;

CommandResult fail(std::string error) { return {false, nullptr, std::move(error)}; }
CommandResult answer(json value) { return {true, std::move(value), {}}; }

// The text argument `key` of `cmd`, or nothing when it is missing or not a text.
const std::string* textArg(const json& args, const char* key) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  return it != args.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// The true/false argument `key`, or nothing when it is missing or not one.
std::optional<bool> flagArg(const json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  const auto it = args.find(key);
  if (it == args.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

CommandResult invalidArgs(std::string_view cmd, std::string_view key, std::string_view expected = "a text") {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(cmd) + "`: expected " +
              std::string(expected));
}

CommandResult greet(const json& args) {
  const std::string* name = textArg(args, "name");
  if (!name) return invalidArgs("greet", "name");
  return answer("Hello, " + *name + "! You've been greeted from " + std::string(app::kOriginWord) + "!");
}

CommandResult openUrl(const json& args, Opener& opener) {
  const std::string* url = textArg(args, "url");
  if (!url) return invalidArgs("opener.open_url", "url");
  if (!isAllowedUrl(*url)) return fail("not allowed to open url " + *url);
  if (!opener.openUrl(*url)) return fail("failed to open url " + *url);
  return answer(nullptr);
}

CommandResult revealItem(const json& args, Opener& opener) {
  const std::string* path = textArg(args, "path");
  if (!path) return invalidArgs("opener.reveal_item_in_dir", "path");
  // Only a local absolute path: a network path would make the system reach
  // out to another machine (and hand it the user's credentials) on the
  // page's word.
  if (!isLocalAbsolutePath(*path, kHostPathStyle)) return fail("not allowed to reveal " + *path);
  if (!opener.revealItem(*path)) return fail("failed to reveal " + *path);
  return answer(nullptr);
}

CommandResult setTheme(const json& args, WindowHost& window) {
  const std::string* theme = textArg(args, "theme");
  if (!theme) return invalidArgs("window.theme", "theme");
  window.themeChanged(themeFromText(*theme));
  return answer(nullptr);
}

CommandResult textMenu(const json& args, WindowHost& window) {
  TextFieldState field;
  for (auto [key, flag] : {std::pair{"editable", &field.editable}, std::pair{"selection", &field.hasSelection}}) {
    const std::optional<bool> value = flagArg(args, key);
    if (!value) return invalidArgs("window.text_menu", key, "true or false");
    *flag = *value;
  }
  return answer(window.showTextMenu(field));
}

CommandResult copyText(const json& args, WindowHost& window) {
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs("window.copy_text", "text");
  if (!window.copyText(*text)) return fail("the clipboard refused the text");
  return answer(nullptr);
}

}  // namespace

CommandResult handleCommand(std::string_view cmd, const json& args, Opener& opener, WindowHost& window) {
  if (cmd == "greet") return greet(args);
  if (cmd == "opener.open_url") return openUrl(args, opener);
  if (cmd == "opener.reveal_item_in_dir") return revealItem(args, opener);
  if (cmd == "window.theme") return setTheme(args, window);
  if (cmd == "window.text_menu") return textMenu(args, window);
  if (cmd == "window.copy_text") return copyText(args, window);
  return fail("command " + std::string(cmd) + " not found");
}

std::string handleMessage(std::string_view message, Opener& opener, WindowHost& window) {
  json reply = json::object();
  const json msg = json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (msg.is_object() && msg.contains("id")) reply["id"] = msg["id"];
  CommandResult result;
  if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string()) {
    result = fail("malformed message");
  } else {
    result = handleCommand(msg["cmd"].get<std::string>(), msg.value("args", json::object()), opener, window);
  }
  reply["ok"] = result.ok;
  if (result.ok) reply["value"] = result.value;
  else reply["error"] = result.error;
  // A message may carry invalid UTF-8; replace rather than throw.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vostrel
