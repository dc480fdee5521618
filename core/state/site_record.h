// What the working copy keeps of the site beside its lists: its name, the
// file it came from, its ControlConfig folder, what a later version put in
// its file, and the recent files. Stored with the lists as one unit, so that
// after a restart the site is the same one, with the same file, and is shown
// as saved only when the lists are the ones it saved.
//
//   {"name": "…", "savedName": "…", "path": "…", "fileName": "…",
//    "unknown": "{…}", "dbFolder": "…", "stamp": "…", "revision": 3,
//    "revised": "…", "clean": true, "recent": ["…"]}
//
// A record written before the recent files were kept in it has no "recent";
// they stood in a key of their own then (RECENT_KEY).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vostrel {

inline constexpr const char* RECENT_KEY = "dahua_recent";

struct SiteRecord {
  std::string name;       // the name field's text
  std::string savedName;  // the name as last opened or saved
  std::string path;       // the file in the program's window
  std::string fileName;   // the file's name as shown (in a browser: all there is)
  // The members of the site's file the program does not know, as one JSON
  // object text, written back after the known ones.
  std::string unknown = "{}";
  // The ControlConfig folder last chosen for the site, empty when none.
  std::string dbFolder;
  // What the shell said of the file when it was opened or last saved.
  std::string stamp;
  // The revision the site's file holds and when it was written (see
  // site_revision.h); 1 and no time for a site never in a file.
  int revision = 1;
  std::string revised;
  // The files last opened or saved, newest first (see recentWith).
  std::vector<std::string> recent;
  bool operator==(const SiteRecord&) const = default;
};

// The record with whether the lists were those of the site's file.
struct KeptSite {
  SiteRecord site;
  bool clean = false;
  bool operator==(const KeptSite&) const = default;
};

std::string siteRecordText(const KeptSite& kept);

// A stored record: a member that is not a text (a list of texts for
// "recent") is left as it is in `SiteRecord{}`; a text that is no JSON
// object reads as a record of nothing. `hasRecent`: whether it kept the
// recent files.
struct SiteRecordRead {
  KeptSite kept;
  bool hasRecent = false;
};
SiteRecordRead readSiteRecord(std::string_view text);

// The recent files as they were kept under RECENT_KEY: a JSON list, its
// texts taken; anything else gives none.
std::vector<std::string> readOldRecent(const std::optional<std::string>& text);

}  // namespace vostrel
