// A site as one file: the library, the formula list, the site's name and
// its ControlConfig folder in one JSON text the user opens, saves and sends
// (extension ".vostrel").
//
//   {"format": "vostrel-site", "version": 1, "name": "…",
//    "devices": [records in the stored form], "formulas": ["…"],
//    "saved": "2026-12-14T10:40:00+03:00", "revision": 3,
//    "revised": "2026-12-10T09:00:00+03:00", "dbFolder": "…"}
//
// "dbFolder" is written only for a site that has one. "revision" is raised
// by one at each save that changed something, "revised" is when that was
// (site_revision.h); a file without them is at revision 1 of its "saved".
//
// A later version of the program may add members: a file that has members
// this one does not know keeps them, in their order, when it is written
// again, so re-saving never loses what a newer program put there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/device.h"

namespace vostrel {

inline constexpr std::string_view SITE_FORMAT = "vostrel-site";
inline constexpr int SITE_VERSION = 1;
inline constexpr std::string_view SITE_EXTENSION = ".vostrel";

// A site file nests three levels deep (the file, its lists, a record); a
// later version may nest deeper, but never this deep.
inline constexpr std::size_t SITE_NESTING_LIMIT = 100;

// A site file is UTF-8 text: one with bytes that are not is refused whole,
// rather than opened with U+FFFD in its names.
inline constexpr std::string_view SITE_NOT_UTF8 =
    "в нём есть байты не в кодировке UTF-8 (файл повреждён или записан не этой программой)";

struct SiteFile {
  std::string name;
  std::vector<Device> devices;
  std::vector<std::string> formulas;
  // The ControlConfig folder last chosen for this site (its name as the
  // system gave it), empty when none.
  std::string dbFolder;
  int revision = 1;
  std::string revised;
  // The members the program does not know, as one JSON object text ("{}"
  // when there are none), written back after the known ones.
  std::string unknown = "{}";
};

// A file read: the site, or why it was refused (a Russian sentence naming
// what is wrong; nothing of the file is taken then).
struct SiteRead {
  std::optional<SiteFile> site;
  std::string refusal;
};

// Refused: text that is not UTF-8, nesting deeper than SITE_NESTING_LIMIT,
// no JSON, no site file's members.
SiteRead readSiteFile(std::string_view text);

// For a file's bytes before they are decoded (where the decoder would
// replace what is not UTF-8): the refusal message when they are not UTF-8,
// otherwise empty.
std::string siteBytesRefusal(std::string_view bytes, std::string_view fileName);

// The file's text; `saved` is the local time of writing, ISO 8601 with its
// offset. Device records keep their members' order.
std::string writeSiteFile(const SiteFile& site, std::string_view saved);

// The message for a file that was refused: its name and the reason.
std::string siteRefusalMessage(std::string_view fileName, std::string_view refusal);

}  // namespace vostrel
