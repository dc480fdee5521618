// The site's state as the header, the window and the questions before
// leaving show it, from the site record and its lists.
#pragma once

#include "core/state/site_record.h"
#include "core/state/site_texts.h"

namespace vostrel {

struct SiteState {
  SiteTitles titles;
  // Changes since the site was last opened or saved: its lists, or its name
  // (a saved site renamed is changed; renamed back, it is not).
  bool unsaved = false;
  // The mark beside the name, and the question before another site takes
  // this one's place: unsaved changes that are in no file, of a site that
  // has a name, a file or lists (one filled from data.db, say).
  bool mark = false;
  // The question when the window closes (the shell asks it) and a browser's
  // own before the page is left: unsaved changes of a site that has a name
  // or a file.
  bool closeAsks = false;
};

// `listsChanged`: the lists differ from those last opened or saved;
// `hasLists`: the library or the formula list holds anything.
SiteState siteState(const SiteRecord& site, bool listsChanged, bool hasLists);

}  // namespace vostrel
