#include "core/state/site_state.h"

#include "core/model/trim.h"

namespace vostrel {

SiteState siteState(const SiteRecord& site, bool listsChanged, bool hasLists) {
  const bool hasFile = !site.path.empty() || !site.fileName.empty();
  const bool named = !trim(site.name).empty();
  SiteState out;
  out.unsaved = listsChanged || site.name != site.savedName;
  out.mark = out.unsaved && (named || hasFile || hasLists);
  out.closeAsks = out.unsaved && (named || hasFile);
  out.titles = siteTitles(site.name, hasFile, out.unsaved);
  return out;
}

}  // namespace vostrel
