// The page-to-native bridge: the one allowlist of what the page can ask the
// native side to do. Messages and replies are JSON texts:
//   page -> native  {"id": 7, "cmd": "greet", "args": {"name": "Мир"}}
//   native -> page  {"id": 7, "ok": true, "value": "Hello, Мир! ..."}
//                   {"id": 7, "ok": false, "error": "command x not found"}
// A missing or mistyped argument is refused as
// "invalid args `name` for command `greet`: expected a text".
//
// The commands, their arguments and their answers (`value`):
//   greet {name}                    "Hello, {name}! You've been greeted from native!"
//   opener.open_url {url}           null; only web, mail and telephone addresses (opener.h)
//   opener.reveal_item_in_dir {path}
//                                   null; the item shown in its folder, only a local absolute path
//   opener.open_file {path}         null; opened with the system's program for it, only a PDF file
//                                   the user saved through a download's save dialog (opener.h)
//   window.theme {theme}            null; "dark" or any other text (light): painted and remembered
//   window.text_menu {editable, selection}
//                                   whether the text field's menu was shown (text_menu.h)
//   window.copy_text {text}         null; refused when the clipboard refused it
//   window.site {title, unsaved}    null; the window's title (direction marks shown as
//                                   such), and whether closing asks the page first
//   window.close                    null; the page has asked the user: the window closes
//   window.given_files              [{event: "open", name, path, data, stamp} or
//                                   {event: "open", name, path, error}]: the files given to
//                                   the program not yet taken (givenFileMessage, front.h)
//   window.page_started             whether this start of the page follows a crash (told once)
//   workcopy.read                   {text} (null: none yet), with {error, kept} when the file
//                                   could not be read and was moved aside as `kept`; null
//                                   without a data folder (working_copy.h)
//   workcopy.write {text}           null; written whole, refused with the system's words
//   site.dialogs                    whether the system's site file dialogs are there; without
//                                   them the page uses the web view's choosers and downloads
//   site.save_as {suggested, text}  {path, stamp} as written, or null when cancelled
//   site.open                       {path, text, stamp}, or null when cancelled
//   site.save {path, text, expect?} {path, stamp}; with `expect` (the stamp of the last
//                                   open or save) a file another program has changed since
//                                   is not written: {path, changed: true}
//   site.read {path}                {path, text, stamp}
//   site.exists {paths}             [true or false for each path]
//     The site commands reach only local `.vostrel` and `.json` files the user named to
//     the program (chosen, given, dropped: granted_paths.h), read as UTF-8 text of at
//     most 64 MB; the refusals are Russian sentences (site_files.h).
//   folder.offered                  whether the system's folder dialog is there; without it
//                                   the page uses the web view's own folder access
//   folder.choose {start?}          {path, name} of the folder chosen, or null when cancelled
//   folder.stat {path}              {kind: "folder"}, {kind: "file", size}, {kind: "none"},
//                                   {kind: "other"}, or {kind: "outside"} for a link out
//   folder.read {path}              {data} in base64
//   folder.write {path, data, fresh}
//                                   null; `data` in base64, `fresh` for a file that must not
//                                   exist yet; "ENOSPC: …" first when the disk is full
//   folder.busy {path}              {wal, journal, locked}: the sizes of SQLite's log and
//                                   journal beside the file (0: none), and whether another
//                                   program holds SQLite's lock on it (sqlite_lock.h)
//     `path` of the folder commands: a list of plain names below the folder chosen last,
//     which they never leave (folder_access.h).
//
// The shell's events to the page ({event, …}, not answers): "download" (how
// a download the page started ended, bridge_script.h), "close" (the window's
// close waits for the page's question), "open" (a file given or dropped).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "shell/front/front.h"
#include "shell/front/opener.h"

namespace vostrel {

struct CommandResult {
  bool ok = false;
  nlohmann::json value;  // the answer when ok
  std::string error;     // the report when not
};

CommandResult handleCommand(std::string_view cmd, const nlohmann::json& args, Opener& opener, Front& front);

// Reads one message, runs it, and gives the reply text. Never throws.
std::string handleMessage(std::string_view message, Opener& opener, Front& front);

}  // namespace vostrel
