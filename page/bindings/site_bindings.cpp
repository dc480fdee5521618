// The site as a file for the page: opening and writing it, a new site, the
// saved mark, the titles and texts around it, the recent list, and what a
// dropped file is taken for.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/exchange/dropped_file.h"
#include "core/state/site_file.h"
#include "core/state/site_texts.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// The file's text takes the place of the present site: the outcome plus
// { name, dbFolder, unknown }, and the lists marked as saved; or
// { refusal: message } with nothing changed.
val openSiteJs(val text, val fileName) {
  SiteRead read = readSiteFile(jsString(text));
  if (!read.site) return JsRecord().text("refusal", siteRefusalMessage(jsString(fileName), read.refusal)).toJs();
  SiteFile& site = *read.site;
  JsRecord out = outcomeRecord(liveState().replaceAll(std::move(site.devices), std::move(site.formulas)));
  liveState().markSaved();
  return out.text("name", site.name).text("dbFolder", site.dbFolder).text("unknown", site.unknown).toJs();
}

// The present lists as a site file's text.
std::string siteTextJs(val name, val dbFolder, val unknown, val saved) {
  SiteFile site;
  site.name = jsString(name);
  site.dbFolder = jsString(dbFolder);
  site.unknown = unknown.isString() ? unknown.as<std::string>() : "{}";
  site.devices = liveState().devices();
  site.formulas = liveState().formulas();
  return writeSiteFile(site, jsString(saved));
}

val siteTitlesJs(val name, bool hasFile, bool unsaved) {
  const SiteTitles t = siteTitles(jsString(name), hasFile, unsaved);
  return JsRecord().text("window", t.window).text("page", t.page).toJs();
}

std::string droppedKindJs(val bytes) {
  switch (droppedKind(FileBytes(bytes).view())) {
    case DroppedKind::site: return "site";
    case DroppedKind::database: return "database";
    case DroppedKind::deviceList: return "deviceList";
    case DroppedKind::panelConfig: return "panelConfig";
    case DroppedKind::stranger: break;
  }
  return "stranger";
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(site) {
  using namespace vostrel;
  expose("openSite", &openSiteJs);
  expose("siteText", &siteTextJs);
  // A new, empty site, with no history.
  expose("newSite", +[] { return outcomeRecord(liveState().replaceAll({}, {})).toJs(); });
  expose("markSiteSaved", +[] { liveState().markSaved(); });
  expose("siteChanged", +[] { return liveState().changedSinceSaved(); });
  expose("siteTitles", &siteTitlesJs);
  expose("siteDisplayName", +[](val name) { return siteDisplayName(jsString(name)); });
  expose("saveChangesQuestion", +[](val name) { return saveChangesQuestion(jsString(name)); });
  expose("suggestedSiteFileName", +[](val name) { return suggestedSiteFileName(jsString(name)); });
  expose("fileNameOf", +[](val path) { return fileNameOf(jsString(path)); });
  expose("recentWith", +[](val recent, val path) { return textsToJs(recentWith(textsFromJs(recent), jsString(path))); });
  expose("recentWithout",
         +[](val recent, val path) { return textsToJs(recentWithout(textsFromJs(recent), jsString(path))); });
  expose("changedElsewhereQuestion", +[](val name) { return changedElsewhereQuestion(jsString(name)); });
  expose("siteBytesRefusal",
         +[](val bytes, val fileName) { return siteBytesRefusal(FileBytes(bytes).view(), jsString(fileName)); });
  expose("fileSizeLimit", +[] { return static_cast<double>(DROPPED_FILE_LIMIT); });
  expose("tooLargeFileMessage", +[](val fileName) { return tooLargeFileMessage(jsString(fileName)); });
  expose("droppedKind", &droppedKindJs);
  expose("strangerFileMessage", +[] { return std::string(STRANGER_FILE_MESSAGE); });
}
