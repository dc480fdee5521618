#include "shell/front/commands.h"

#include <optional>
#include <utility>

#include "shell/front/app_config.h"
#include "shell/front/paths.h"
#include "shell/front/folder_access.h"
#include "shell/front/site_files.h"
#include "shell/front/sqlite_lock.h"
#include "shell/front/working_copy.h"

namespace vostrel {

namespace {

using nlohmann::json;

// The value stays null, and handleMessage sends the error in its place.
CommandResult fail(std::string error) { return {false, nullptr, std::move(error)}; }
// A null value is still a success: commands with nothing to report answer with it, and so do the
// dialogs when the user cancels.
CommandResult answer(json value) { return {true, std::move(value), {}}; }

// The text argument `key` of `cmd`, or nothing when it is missing or not a text.
const std::string* textArg(const json& args, const char* key) {
  if (!args.is_object()) return nullptr;
  const auto it = args.find(key);
  // The pointer leads into `args` itself, with no copy made, so it must not be used after `args`
  // is gone.
  return it != args.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// The true/false argument `key`, or nothing when it is missing or not one.
std::optional<bool> flagArg(const json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  const auto it = args.find(key);
  // Nothing and false are different answers here: callers test whether a value is present, so a
  // plain false is accepted.
  if (it == args.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// For key `name` of `greet` this gives: invalid args `name` for command `greet`: expected a text.
CommandResult invalidArgs(std::string_view cmd, std::string_view key, std::string_view expected = "a text") {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(cmd) + "`: expected " +
              std::string(expected));
}

// The site dialogs are offered where both are there.
bool hasSiteDialogs(const Front& front) {
  return front.window.hasDialog(FileDialogKind::save) && front.window.hasDialog(FileDialogKind::open);
}

CommandResult greet(const json& args) {
  const std::string* name = textArg(args, "name");
  if (!name) return invalidArgs("greet", "name");
  return answer("Hello, " + *name + "! You've been greeted from " + std::string(app::kOriginWord) + "!");
}

CommandResult openUrl(const json& args, Opener& opener) {
  const std::string* url = textArg(args, "url");
  if (!url) return invalidArgs("opener.open_url", "url");
  // The bridge script filters the links it handles, but the page can also call invoke with any
  // address, so the check is made again on this side before the opener is called.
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

// Only a PDF file the user has just saved through the program's dialog:
// the page asks to open the document it made, nothing else.
CommandResult openFile(const json& args, Opener& opener, const Front& front) {
  const std::string* path = textArg(args, "path");
  if (!path) return invalidArgs("opener.open_file", "path");
  if (!isOpenableFile(*path, isLocalAbsolutePath(*path, kHostPathStyle), front.savedByUser(*path)))
    return fail("not allowed to open " + *path);
  if (!opener.openFile(*path)) return fail("failed to open " + *path);
  return answer(nullptr);
}

CommandResult setTheme(const json& args, Front& front) {
  const std::string* theme = textArg(args, "theme");
  if (!theme) return invalidArgs("window.theme", "theme");
  front.themeChanged(themeFromText(*theme));
  return answer(nullptr);
}

CommandResult textMenu(const json& args, Front& front) {
  TextFieldState field;
  for (auto [key, flag] : {std::pair{"editable", &field.editable}, std::pair{"selection", &field.hasSelection}}) {
    const std::optional<bool> value = flagArg(args, key);
    if (!value) return invalidArgs("window.text_menu", key, "true or false");
    *flag = *value;
  }
  return answer(front.window.showTextMenu(field));
}

CommandResult copyText(const json& args, Front& front) {
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs("window.copy_text", "text");
  if (!front.window.copyText(*text)) return fail("the clipboard refused the text");
  return answer(nullptr);
}

CommandResult siteWindow(const json& args, Front& front) {
  const std::string* title = textArg(args, "title");
  if (!title) return invalidArgs("window.site", "title");
  const std::optional<bool> unsaved = flagArg(args, "unsaved");
  if (!unsaved) return invalidArgs("window.site", "unsaved", "true or false");
  front.siteChanged(*title, *unsaved);
  return answer(nullptr);
}

CommandResult notGranted(const std::string& path) {
  if (!isSitePath(path)) return fail("программа открывает и записывает только файлы .vostrel и .json: " + path);
  return fail(kNotGrantedText);  // the page names the file itself
}

// Writes the site's text to `path`. With `expected` (the file's stamp when
// it was opened or last saved) a file another program has changed since is
// not written: the answer says so ({ path, changed: true }) and the page
// asks the user. A file that is gone has nothing to lose and is written.
CommandResult writeSite(const std::string& path, const std::string& text, Front& front,
                        const std::string* expected) {
  const std::filesystem::path file = pathFromUtf8(path);
  std::error_code ec;
  if (expected && std::filesystem::exists(file, ec)) {
    const FileRead now = readWholeFile(file);
    if (!now.bytes && !now.tooLarge) return fail(readErrorText(now));
    if (!now.bytes || fileStamp(file, *now.bytes) != *expected) return answer(json{{"path", path}, {"changed", true}});
  }
  const std::string error = writeFileAtomically(file, text);
  if (!error.empty()) return fail("не удалось записать файл (" + error + ")");
  front.granted.used(path);
  return answer(json{{"path", path}, {"stamp", fileStamp(file, text)}});
}

CommandResult saveSiteAs(const json& args, Front& front) {
  const std::string* suggested = textArg(args, "suggested");
  if (!suggested) return invalidArgs("site.save_as", "suggested");
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs("site.save_as", "text");
  if (!hasSiteDialogs(front)) return fail("no site dialogs");
  const std::optional<std::string> chosen = front.chooseSiteToSave(*suggested);
  if (!chosen) return answer(nullptr);
  const std::string path = withSiteExtension(*chosen);
  if (!isSitePath(path)) return notGranted(path);
  front.granted.grant(path);
  return writeSite(path, *text, front, nullptr);
}

// `expect`: the stamp the page was given when the file was opened or last
// saved; without it the file is written whatever it holds now.
CommandResult saveSite(const json& args, Front& front) {
  const std::string* path = textArg(args, "path");
  if (!path) return invalidArgs("site.save", "path");
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs("site.save", "text");
  if (!isSitePath(*path) || !front.granted.granted(*path)) return notGranted(*path);
  const std::string* expected = textArg(args, "expect");
  return writeSite(*path, *text, front, expected && !expected->empty() ? expected : nullptr);
}

// { path, text, stamp }. A file that is not UTF-8 throughout is refused
// rather than read with its bad bytes replaced.
CommandResult readSite(const std::string& path, Front& front) {
  if (!isSitePath(path) || !front.granted.granted(path)) return notGranted(path);
  FileRead read = readWholeFile(pathFromUtf8(path));
  if (!read.bytes) return fail(readErrorText(read));
  if (!isUtf8Text(*read.bytes)) return fail(kNotUtf8Text);
  front.granted.used(path);
  const std::string stamp = fileStamp(pathFromUtf8(path), *read.bytes);
  return answer(json{{"path", path}, {"text", std::move(*read.bytes)}, {"stamp", stamp}});
}

CommandResult openSite(Front& front) {
  if (!hasSiteDialogs(front)) return fail("no site dialogs");
  const std::optional<std::string> chosen = front.chooseSiteToOpen();
  if (!chosen) return answer(nullptr);
  front.granted.grant(*chosen);
  return readSite(*chosen, front);
}

CommandResult sitesExist(const json& args, const Front& front) {
  const auto it = args.is_object() ? args.find("paths") : args.end();
  if (it == args.end() || !it->is_array()) return invalidArgs("site.exists", "paths", "a list of texts");
  json found = json::array();
  for (const json& p : *it) {
    std::error_code ec;
    found.push_back(p.is_string() && isSitePath(p.get<std::string>()) && front.granted.granted(p.get<std::string>()) &&
                    std::filesystem::is_regular_file(pathFromUtf8(p.get<std::string>()), ec));
  }
  return answer(found);
}

// The path argument of a folder command: a list of plain names below the
// chosen folder, resolved inside it; or the refusal.
std::optional<std::filesystem::path> folderPlace(const json& args, Front& front, std::string_view cmd,
                                                 CommandResult& refusal) {
  if (!front.chosenFolder) {
    refusal = fail("no folder chosen");
    return std::nullopt;
  }
  const auto it = args.is_object() ? args.find("path") : args.end();
  std::vector<std::string> names;
  if (it != args.end() && it->is_array())
    for (const json& n : *it) {
      if (!n.is_string()) break;
      names.push_back(n.get<std::string>());
    }
  if (it == args.end() || !it->is_array() || names.size() != it->size()) {
    refusal = invalidArgs(cmd, "path", "a list of names");
    return std::nullopt;
  }
  auto place = insideFolder(*front.chosenFolder, names);
  if (!place) refusal = fail("not allowed outside the chosen folder");
  return place;
}

// The path argument names, all plain, something that exists where they
// lead inside the folder as written, yet outside it as resolved.
bool leadsOutside(const std::filesystem::path& root, const json& args) {
  const auto it = args.is_object() ? args.find("path") : args.end();
  if (it == args.end() || !it->is_array()) return false;
  std::filesystem::path place = root;
  for (const json& n : *it) {
    if (!n.is_string() || !isPlainName(n.get<std::string>())) return false;
    place /= pathFromUtf8(n.get<std::string>());
  }
  std::error_code ec;
  return std::filesystem::symlink_status(place, ec).type() != std::filesystem::file_type::not_found && !ec;
}

CommandResult chooseFolder(const json& args, Front& front) {
  if (!front.window.hasDialog(FileDialogKind::folder)) return fail("no folder dialog");
  const std::string* start = textArg(args, "start");
  const std::optional<std::string> chosen = front.window.runDialog(folderDialog(start ? *start : ""));
  if (!chosen) return answer(nullptr);
  front.chosenFolder = pathFromUtf8(*chosen);
  return answer(json{{"path", *chosen}, {"name", pathToUtf8(front.chosenFolder->filename())}});
}

// What is at work on a database file beside it: SQLite's log and journal
// (their sizes, 0 for none) and a lock of another program's.
CommandResult databaseBusy(const std::filesystem::path& place) {
  const auto sizeOf = [&place](const char* suffix) -> std::uintmax_t {
    std::filesystem::path side = place;
    side += suffix;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec)) return 0;
    const std::uintmax_t size = std::filesystem::file_size(side, ec);
    return ec ? 0 : size;
  };
  const LockTest lock = sqliteLockHeld(place);
  if (!lock.error.empty()) return fail(lock.error);
  return answer(json{{"wal", sizeOf("-wal")}, {"journal", sizeOf("-journal")}, {"locked", lock.held}});
}

// A write that failed where the disk has no room left for it says so first.
std::string writeError(const std::filesystem::path& place, std::size_t size, std::string error) {
  std::error_code ec;
  const auto space = std::filesystem::space(place.parent_path(), ec);
  if (!ec && space.available < size + 4096) return "ENOSPC: " + error;
  return error;
}

CommandResult folderCommand(std::string_view cmd, const json& args, Front& front) {
  CommandResult refusal;
  const auto place = folderPlace(args, front, cmd, refusal);
  if (!place) {
    // A name in the folder that leads out of it (a link to elsewhere) is
    // told as such to the stat, and reached by nothing.
    if (cmd == "folder.stat" && front.chosenFolder && leadsOutside(*front.chosenFolder, args))
      return answer(json{{"kind", "outside"}});
    return refusal;
  }
  std::error_code ec;
  if (cmd == "folder.busy") return databaseBusy(*place);
  if (cmd == "folder.stat") {
    const auto status = std::filesystem::status(*place, ec);
    if (status.type() == std::filesystem::file_type::directory) return answer(json{{"kind", "folder"}});
    if (status.type() == std::filesystem::file_type::regular)
      return answer(json{{"kind", "file"}, {"size", std::filesystem::file_size(*place, ec)}});
    if (status.type() == std::filesystem::file_type::not_found) return answer(json{{"kind", "none"}});
    if (ec) return fail(ec.message());
    return answer(json{{"kind", "other"}});
  }
  if (cmd == "folder.read") {
    FileRead read = readWholeFile(*place, std::uintmax_t{1} << 31);
    if (!read.bytes) return fail(read.error);
    return answer(json{{"data", toBase64(*read.bytes)}});
  }
  // folder.write: `fresh` for a file that must not exist yet (a backup).
  const std::string* data = textArg(args, "data");
  if (!data) return invalidArgs(cmd, "data");
  const std::optional<bool> fresh = flagArg(args, "fresh");
  if (!fresh) return invalidArgs(cmd, "fresh", "true or false");
  const std::optional<std::string> bytes = fromBase64(*data);
  if (!bytes) return invalidArgs(cmd, "data", "base64");
  const std::string error = *fresh ? writeNewFile(*place, *bytes) : writeFileAtomically(*place, *bytes);
  if (!error.empty()) return fail(writeError(*place, bytes->size(), error));
  return answer(nullptr);
}

// The working copy as one file in the data folder: read at the page's start
// ({ text }, text null when there is none; with { error, kept } when a file
// could not be read, and where it was moved), written whole after each
// change.
// Without a data folder both answer null and the page keeps its own store.
CommandResult workingCopyCommand(std::string_view cmd, const json& args, Front& front) {
  if (!front.dataFolder) return answer(nullptr);
  if (cmd == "workcopy.read") {
    WorkingCopyRead read = readWorkingCopy(*front.dataFolder);
    if (!read.error.empty()) return answer(json{{"text", nullptr}, {"error", read.error}, {"kept", read.keptAs}});
    return answer(json{{"text", read.text ? json(*read.text) : json(nullptr)}});
  }
  const std::string* text = textArg(args, "text");
  if (!text) return invalidArgs(cmd, "text");
  const std::string error = writeWorkingCopy(*front.dataFolder, *text);
  if (!error.empty()) return fail(error);
  return answer(nullptr);
}

}  // namespace

CommandResult handleCommand(std::string_view cmd, const json& args, Opener& opener, Front& front) {
  if (cmd == "greet") return greet(args);
  if (cmd == "workcopy.read" || cmd == "workcopy.write") return workingCopyCommand(cmd, args, front);
  if (cmd == "opener.open_url") return openUrl(args, opener);
  if (cmd == "opener.reveal_item_in_dir") return revealItem(args, opener);
  if (cmd == "opener.open_file") return openFile(args, opener, front);
  if (cmd == "window.theme") return setTheme(args, front);
  if (cmd == "window.text_menu") return textMenu(args, front);
  if (cmd == "window.copy_text") return copyText(args, front);
  if (cmd == "window.site") return siteWindow(args, front);
  if (cmd == "window.page_started") return answer(pageStarted(front.pageCrashes));
  if (cmd == "window.close") {
    front.closeWindow();
    return answer(nullptr);
  }
  if (cmd == "site.dialogs") return answer(hasSiteDialogs(front));
  if (cmd == "site.save_as") return saveSiteAs(args, front);
  if (cmd == "site.save") return saveSite(args, front);
  if (cmd == "site.open") return openSite(front);
  if (cmd == "site.read") {
    const std::string* path = textArg(args, "path");
    if (!path) return invalidArgs("site.read", "path");
    return readSite(*path, front);
  }
  if (cmd == "site.exists") return sitesExist(args, front);
  if (cmd == "folder.offered") return answer(front.window.hasDialog(FileDialogKind::folder));
  if (cmd == "folder.choose") return chooseFolder(args, front);
  if (cmd == "folder.stat" || cmd == "folder.read" || cmd == "folder.write" || cmd == "folder.busy")
    return folderCommand(cmd, args, front);
  if (cmd == "window.given_files") {
    json files = json::array();
    for (const std::string& path : front.takeGivenFiles()) files.push_back(givenFileMessage(path, front.granted));
    return answer(files);
  }
  return fail("command " + std::string(cmd) + " not found");
}

std::string handleMessage(std::string_view message, Opener& opener, Front& front) {
  json reply = json::object();
  const json msg = json::parse(message, nullptr, /*allow_exceptions=*/false);
  if (msg.is_object() && msg.contains("id")) reply["id"] = msg["id"];
  CommandResult result;
  if (!msg.is_object() || !msg.contains("cmd") || !msg["cmd"].is_string()) {
    result = fail("malformed message");
  } else {
    result = handleCommand(msg["cmd"].get<std::string>(), msg.value("args", json::object()), opener, front);
  }
  reply["ok"] = result.ok;
  if (result.ok) reply["value"] = result.value;
  else reply["error"] = result.error;
  // A message may carry invalid UTF-8; replace rather than throw.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vostrel
