#include "shell/front/commands.h"

#include <optional>
#include <utility>

#include "shell/front/app_config.h"
#include "shell/front/paths.h"
#include "shell/front/site_files.h"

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

CommandResult siteWindow(const json& args, WindowHost& window) {
  const std::string* title = textArg(args, "title");
  if (!title) return invalidArgs("window.site", "title");
  const std::optional<bool> unsaved = flagArg(args, "unsaved");
  if (!unsaved) return invalidArgs("window.site", "unsaved", "true or false");
  window.siteChanged(*title, *unsaved);
  return answer(nullptr);
}

// The file's text as a JSON text value; bytes that are no UTF-8 are
// replaced, as the web view's own reading of a file replaces them.
json fileAnswer(const std::string& path, const std::string& bytes) {
  return json{{"path", path}, {"text", bytes}};
}

CommandResult writeSite(const std::string& path, const std::string& text) {
  const std::string error = writeFileAtomically(pathFromUtf8(path), text);
  if (!error.empty()) return fail(error);
  return answer(json{{"path", path}});
}

CommandResult saveSiteAs(const json& args, WindowHost& window) {
  const std::string* suggested = textArg(args, "suggested");
  if (!suggested) return invalidArgs("site.save_as", "suggested");
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs("site.save_as", "text");
  if (!window.hasSiteDialogs()) return fail("no site dialogs");
  const std::optional<std::string> chosen = window.chooseSiteToSave(*suggested);
  if (!chosen) return answer(nullptr);
  return writeSite(withSiteExtension(*chosen), *text);
}

CommandResult saveSite(const json& args) {
  const std::string* path = textArg(args, "path");
  if (!path) return invalidArgs("site.save", "path");
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs("site.save", "text");
  if (!isSitePath(*path)) return fail("not allowed to write " + *path);
  return writeSite(*path, *text);
}

CommandResult readSite(const std::string& path) {
  if (!isSitePath(path)) return fail("not allowed to read " + path);
  FileRead read = readWholeFile(pathFromUtf8(path));
  if (!read.bytes) return fail(read.error);
  return answer(fileAnswer(path, *read.bytes));
}

CommandResult openSite(WindowHost& window) {
  if (!window.hasSiteDialogs()) return fail("no site dialogs");
  const std::optional<std::string> chosen = window.chooseSiteToOpen();
  if (!chosen) return answer(nullptr);
  return readSite(*chosen);
}

CommandResult sitesExist(const json& args) {
  const auto it = args.is_object() ? args.find("paths") : args.end();
  if (it == args.end() || !it->is_array()) return invalidArgs("site.exists", "paths", "a list of texts");
  json found = json::array();
  for (const json& p : *it) {
    std::error_code ec;
    found.push_back(p.is_string() && isSitePath(p.get<std::string>()) &&
                    std::filesystem::is_regular_file(pathFromUtf8(p.get<std::string>()), ec));
  }
  return answer(found);
}

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out += kDigits[(n >> shift) & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += two ? kDigits[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

json givenFileMessage(const std::string& path) {
  json message{{"event", "open"}, {"name", pathToUtf8(pathFromUtf8(path).filename())}, {"path", path}};
  FileRead read = readWholeFile(pathFromUtf8(path));
  if (read.bytes)
    message["data"] = base64(*read.bytes);
  else
    message["error"] = read.error;
  return message;
}

CommandResult handleCommand(std::string_view cmd, const json& args, Opener& opener, WindowHost& window) {
  if (cmd == "greet") return greet(args);
  if (cmd == "opener.open_url") return openUrl(args, opener);
  if (cmd == "opener.reveal_item_in_dir") return revealItem(args, opener);
  if (cmd == "window.theme") return setTheme(args, window);
  if (cmd == "window.text_menu") return textMenu(args, window);
  if (cmd == "window.copy_text") return copyText(args, window);
  if (cmd == "window.site") return siteWindow(args, window);
  if (cmd == "window.close") {
    window.closeWindow();
    return answer(nullptr);
  }
  if (cmd == "site.dialogs") return answer(window.hasSiteDialogs());
  if (cmd == "site.save_as") return saveSiteAs(args, window);
  if (cmd == "site.save") return saveSite(args);
  if (cmd == "site.open") return openSite(window);
  if (cmd == "site.read") {
    const std::string* path = textArg(args, "path");
    if (!path) return invalidArgs("site.read", "path");
    return readSite(*path);
  }
  if (cmd == "site.exists") return sitesExist(args);
  if (cmd == "window.given_files") {
    json files = json::array();
    for (const std::string& path : window.takeGivenFiles()) files.push_back(givenFileMessage(path));
    return answer(files);
  }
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
