// The site's revision: the number its file carries, raised by one at each
// save that changed something, and the time of that save. Documents name
// the revision of what they show: a site with changes waiting to be saved
// shows the revision its next save will write, dated today.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/local_time.h"
#include "core/state/site_record.h"

namespace vostrel {

// A file's revision as read: a whole number from 1 to REVISION_LIMIT; any
// other value (none, 0, a text, a fraction) reads as 1.
inline constexpr std::int64_t REVISION_LIMIT = 1'000'000'000;
int revisionOf(std::int64_t n);

struct SiteRevision {
  int number = 1;
  // When the revision was written, ISO 8601 with its offset; empty when
  // not known (a file of an earlier version without its saved time).
  std::string written;
  bool operator==(const SiteRevision&) const = default;
};

// The revision of the site as it stands, at local time `now`: the one its
// file holds when nothing changed since it was opened or saved; the next
// one, written now, when a site that has a file has changes; revision 1,
// now, for a site that was never in a file.
SiteRevision siteRevision(const SiteRecord& site, bool unsaved, const LocalTime& now);

// "Редакция 3 от 14.12.2026". A revision without its time is dated `now`.
std::string revisionLine(const SiteRevision& revision, const LocalTime& now);

}  // namespace vostrel
