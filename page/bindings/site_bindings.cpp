// The site for the page: opening and writing its file, a new site, its
// record and its state (the titles, the unsaved mark, the questions before
// it is left), the texts around it, the recent files, the local time's
// forms, and what a dropped file is taken for.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/exchange/dropped_file.h"
#include "core/model/local_time.h"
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

// { year, month, day, hour, minute, second, offsetMinutes } as the page
// reads the clock (services/clock.js).
LocalTime localTimeFromJs(const val& t) {
  const auto part = [&](const char* key) {
    const val v = t[key];
    return v.isNumber() ? v.as<int>() : 0;
  };
  return {part("year"), part("month"), part("day"), part("hour"), part("minute"), part("second"),
          part("offsetMinutes")};
}

// The site as the page shows it: its record's texts and its state.
val siteStateJs() {
  WorkingState& state = liveState();
  const SiteRecord& site = state.site();
  const SiteState now = state.siteState();
  return JsRecord()
      .text("name", site.name)
      .text("path", site.path)
      .text("fileName", site.fileName)
      .text("stamp", site.stamp)
      .text("dbFolder", site.dbFolder)
      .text("pageTitle", now.titles.page)
      .text("windowTitle", now.titles.window)
      .boolean("unsaved", now.unsaved)
      .boolean("mark", now.mark)
      .boolean("closeAsks", now.closeAsks)
      .number("revision", state.revision(LocalTime{}).number)
      .toJs();
}

// The file's text takes the place of the present site: the outcome plus
// { name, notice }, the lists and the name marked as saved and the file
// (`path` in the program, `fileName` as shown, the shell's `stamp`) the
// site's, put among the recent files when `remember`; or
// { refusal: message } with nothing changed.
val openSiteJs(val text, val fileName, val path, val stamp, bool remember) {
  SiteRead read = readSiteFile(jsString(text));
  const std::string file = jsString(fileName);
  if (!read.site) return JsRecord().text("refusal", siteRefusalMessage(file, read.refusal)).toJs();
  SiteFile& opened = *read.site;
  SiteRecord taken;
  taken.name = opened.name;
  taken.path = jsString(path);
  taken.fileName = file;
  taken.unknown = opened.unknown;
  taken.dbFolder = opened.dbFolder;
  taken.stamp = jsString(stamp);
  taken.revision = opened.revision;
  taken.revised = opened.revised;
  const std::string recent = !remember ? "" : taken.path.empty() ? file : taken.path;
  JsRecord out = outcomeRecord(
      liveState().takeSite(std::move(opened.devices), std::move(opened.formulas), std::move(taken), recent));
  return out.text("name", opened.name).text("notice", siteOpenedNotice(opened.name, file)).toJs();
}

// The present site as its file's text, written at local time `t`.
// The revision it carries becomes the site's when `siteSaved` follows.
std::string siteTextJs(val t) {
  const LocalTime now = localTimeFromJs(t);
  return writeSiteFile(liveState().fileToWrite(now), isoLocalTime(now));
}

// The site was written to its file: the toast to show.
std::string siteSavedJs(val path, val fileName, val stamp) {
  const std::string file = jsString(fileName);
  liveState().siteSaved(jsString(path), file, jsString(stamp));
  return siteSavedToast(file);
}

// The recent files' menu: [{ path, name, shownPath, title, missing }], with
// `found` telling, entry by entry, whether the file is still there (all are
// without it).
val recentMenuJs(val found) {
  const std::vector<std::string>& recent = liveState().site().recent;
  const bool told = found.isArray();
  JsList out;
  for (std::size_t i = 0; i < recent.size(); ++i) {
    const bool there = !told || i >= found["length"].as<std::size_t>() || found[i].as<bool>();
    const RecentEntry e = recentEntry(recent[i], there);
    out.record(JsRecord()
                   .text("path", e.path)
                   .text("name", e.name)
                   .text("shownPath", e.shownPath)
                   .text("title", e.title)
                   .boolean("missing", e.missing));
  }
  return out.toJs();
}

std::string droppedKindJs(val bytes, val fileName) {
  switch (droppedKind(FileBytes(bytes).view(), fileName.isString() ? jsString(fileName) : std::string())) {
    case DroppedKind::site: return "site";
    case DroppedKind::database: return "database";
    case DroppedKind::deviceList: return "deviceList";
    case DroppedKind::panelConfig: return "panelConfig";
    case DroppedKind::sheet: return "sheet";
    case DroppedKind::stranger: break;
  }
  return "stranger";
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(site) {
  using namespace vostrel;
  expose("siteState", &siteStateJs);
  expose("renameSite", +[](val name) { liveState().renameSite(jsString(name)); });
  expose("rememberDbFolder", +[](val folder) { liveState().rememberDbFolder(jsString(folder)); });
  expose("openSite", &openSiteJs);
  expose("siteText", &siteTextJs);
  // "Редакция {n} от {date}" of the site as it stands at local time `t`.
  expose("revisionLine", +[](val t) {
    const LocalTime now = localTimeFromJs(t);
    return revisionLine(liveState().revision(now), now);
  });
  expose("siteSaved", &siteSavedJs);
  // A new, empty site, with no history; the recent files stay.
  expose("newSite", +[] { return outcomeRecord(liveState().takeSite({}, {}, {}, "")).toJs(); });
  // The recent files a record written before they were kept in it left in
  // the web view's store (null when there are none).
  expose("takeOldRecent", +[](val text) {
    liveState().takeOldRecent(text.isString() ? std::optional(text.as<std::string>()) : std::nullopt);
  });
  expose("recentMenu", &recentMenuJs);
  expose("forgetRecent", +[](val path) { liveState().forgetRecent(jsString(path)); });
  expose("recentRemoveLabel", +[] { return std::string(RECENT_REMOVE); });
  expose("recentMissingMessage", +[](val path) { return recentMissingMessage(jsString(path)); });
  expose("saveChangesQuestion", +[] { return saveChangesQuestion(liveState().site().name); });
  expose("suggestedSiteFileName", +[] { return suggestedSiteFileName(liveState().site().name); });
  expose("siteFileStem", +[](val name) { return siteFileStem(jsString(name)); });
  expose("fileNameOf", +[](val path) { return fileNameOf(jsString(path)); });
  expose("changedElsewhereQuestion", +[](val name) { return changedElsewhereQuestion(jsString(name)); });
  expose("siteNotSavedMessage", +[](val error) { return siteNotSavedMessage(jsString(error)); });
  expose("fileNotOpenedMessage",
         +[](val file, val error) { return fileNotOpenedMessage(jsString(file), jsString(error)); });
  expose("siteFileNotOpenedMessage", +[](val error) { return siteFileNotOpenedMessage(jsString(error)); });
  expose("fileNotReadMessage", +[](val file, val error) { return fileNotReadMessage(jsString(file), jsString(error)); });
  expose("documentDate", +[](val t) { return documentDate(localTimeFromJs(t)); });
  expose("siteDisplayName", +[](val name) { return siteDisplayName(jsString(name)); });
  expose("pageRestartedNotice", +[] { return std::string(PAGE_RESTARTED); });
  expose("clockTime", +[](val t) { return clockTime(localTimeFromJs(t)); });
  expose("siteBytesRefusal",
         +[](val bytes, val fileName) { return siteBytesRefusal(FileBytes(bytes).view(), jsString(fileName)); });
  expose("fileSizeLimit", +[] { return static_cast<double>(DROPPED_FILE_LIMIT); });
  expose("tooLargeFileMessage", +[](val fileName) { return tooLargeFileMessage(jsString(fileName)); });
  expose("droppedKind", &droppedKindJs);
  expose("strangerFileMessage", +[] { return std::string(STRANGER_FILE_MESSAGE); });
}
