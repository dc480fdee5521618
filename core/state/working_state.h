// The working state: the device library, the formula list and the
// identifier sequence, kept in the key-value store after every change
// together with the site's record (see site_record.h and working_copy.h),
// with an undo history of up to 50 earlier states.
//
// Every change goes through `apply`, in one order: the operation has already
// checked its input and computed the new lists without touching anything;
// then one snapshot is taken, the lists are replaced, each list that differs
// from what it was is marked for storing, and the page is told which lists
// changed (the outcome's topics), for the views that show them to redraw.
// Nothing outside hands out a reference into the lists, so no change can
// skip a step.
//
// The marked lists are written by `flush`, which the page calls as soon as
// the change is on screen (and before the page goes away): writing a site's
// list is tens of milliseconds in a web view, which the user then does not
// wait for, and changes made in one moment are written once.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/state/key_value_store.h"
#include "core/state/lists.h"
#include "core/state/outcome.h"
#include "core/state/site_file.h"
#include "core/state/site_record.h"
#include "core/state/site_revision.h"
#include "core/state/site_state.h"
#include "core/state/stored_form.h"
#include "core/state/unreadable_copy.h"
#include "core/state/working_copy.h"

namespace vostrel {

inline constexpr std::size_t HISTORY_LIMIT = 50;

class WorkingState {
 public:
  explicit WorkingState(KeyValueStore& store) : store_(&store) {}

  // Reads both lists from the store and continues the identifier sequence.
  // Writes neither list back. A stored list that could not be read whole is
  // copied under a side key first (see unreadable_copy.h); the result is what
  // the user must be told about it, empty when there is nothing new to tell.
  // When the copy is refused, that list's key is left unwritten until the
  // list changes, so that its text outlives this run.
  // The notice also tells of a working copy stored only in part: one whose
  // texts are not those of its commit record, or (`unstored`) one whose
  // last write failed after the generation stored. Such a copy is stored
  // again, whole, at the next flush.
  std::string load(const std::optional<Unstored>& unstored = std::nullopt);
  // Whether the copy loaded is one whole unit of this program's writing, so
  // that the site record's saved mark can be believed.
  bool loadedWhole() const { return loadedWhole_; }

  // The site beside the lists, stored with them as one unit at the next
  // flush after it changes (a first start stores nothing until it does).
  // The record read by `load` holds its saved mark only when the copy
  // loaded is whole.
  const SiteRecord& site() const { return site_; }
  SiteState siteState() const;
  void renameSite(std::string name);
  void rememberDbFolder(std::string folder);
  // The site's revision as it stands at local time `now` (site_revision.h).
  SiteRevision revision(const LocalTime& now) const;
  // The site as its file is to be written at local time `now`, with the
  // revision it carries; that revision becomes the site's when `siteSaved`
  // tells the file written.
  SiteFile fileToWrite(const LocalTime& now);
  // The lists were just written to the site's file (`path` in the program's
  // window, `fileName` as shown, `stamp` what the shell said of it): they
  // and the name are the saved ones, the revision is the one the file's
  // text carried, and the file is the newest recent one.
  void siteSaved(std::string path, std::string fileName, std::string stamp);
  // Another site takes this one's place (opened from a file, or a new one):
  // its lists as `replaceAll` takes them and its record, both saved as they
  // are, with the recent files kept and `recent` (when not empty) put in
  // front of them.
  Outcome takeSite(std::vector<Device> devices, std::vector<std::string> formulas, SiteRecord taken,
                   const std::string& recent);
  void forgetRecent(const std::string& path);
  // The recent files as a record written before they were kept in it left
  // them (RECENT_KEY of the web view's store): taken when the record has
  // none of its own.
  void takeOldRecent(const std::optional<std::string>& text);

  // Carries out what an operation decided (see Edit).
  Outcome apply(Edit edit);

  // Restores the newest snapshot: the lists that differ from the present
  // ones are put back, marked for storing and told as changed. "Нечего
  // отменять" when the history is empty.
  Outcome undo();
  // Brings back what the last undo took back, as undo does; "Нечего
  // возвращать" when there is nothing. Any new change empties what redo
  // could bring back.
  Outcome redo();

  // Writes each list marked since the last flush, in its present form, and
  // the site record when it changed, then the commit record of the unit;
  // gives what the user must be told when the store refused any of it, one
  // notice for the whole change (the change stays in memory). A refused list
  // is not marked again until it next changes.
  std::vector<std::string> flush();
  // The generation of the last flush, and the parts written since the last
  // write of the whole unit that was seen to succeed (a working copy kept as
  // a file, written after the flush by the shell).
  std::uint64_t generation() const { return generation_; }
  // The file write of generation `g` succeeded, or failed for `reason`: the
  // notice to tell and the marker to note beside it.
  void unitWritten(std::uint64_t g);
  struct UnitFailure {
    std::string notice, marker;
  };
  UnitFailure unitFailed(std::uint64_t g, std::string_view reason);

  // Takes another site's lists in place of the present ones (opening a site
  // file, starting a new site): a fresh start, with no history to undo or
  // redo, both lists marked for storing and told changed, with the site.
  // The identifier sequence continues past the new library's identifiers.
  Outcome replaceAll(std::vector<Device> devices, std::vector<std::string> formulas);

  // The lists as they are now are the ones in the site's file (just opened
  // or saved); `changedSinceSaved` tells whether they differ from them since,
  // so that undoing back to them counts as no change. Until the first mark
  // the lists count as changed.
  void markSaved();
  bool changedSinceSaved() const;
  // Whether a list, or the site, waits to be written.
  bool unflushed() const {
    return devicesDue_ || formulasDue_ || siteDue_ || site_ != siteStored_.site ||
           changedSinceSaved() == siteStored_.clean;
  }

  const Lists& lists() const { return lists_; }
  const std::vector<Device>& devices() const { return lists_.devices; }
  // The formula list as plain texts, for what reads the whole list (the
  // documents, the checks, a file written): made once for each version of
  // the list, when first asked. What follows a change reads `lists()`,
  // whose texts are shared.
  const std::vector<std::string>& formulas() const { return formulaTexts().get(); }
  const SharedList<std::string>& formulaTexts() const;
  std::uint64_t seq() const { return lists_.seq; }
  std::size_t historySize() const { return hist_.size(); }
  std::size_t redoSize() const { return redo_.size(); }
  // Raised by every load, change and undo: views computed for one version
  // hold until the next.
  std::uint64_t version() const { return version_; }
  // The version at which the device library, or the formula list, last
  // changed: a view of one list alone holds while the other changes.
  std::uint64_t devicesVersion() const { return devicesVersion_; }
  std::uint64_t formulasVersion() const { return formulasVersion_; }

 private:
  using Text = std::shared_ptr<const std::string>;

  // A snapshot: both lists and the sequence, with each list's stored form
  // when it was known. A list that did not change shares its elements with
  // the present state and with the snapshots before it, so fifty snapshots
  // of a large site cost little more than one; taking one copies no list and
  // writes no text, and going back to one reads none.
  struct Snapshot {
    SharedList<Device> devices;
    SharedList<SharedText> formulas;
    Text devicesText, formulasText;  // empty where not known
    std::uint64_t seq = 0;
  };

  Snapshot present() const { return {lists_.devices, lists_.formulas, devicesText_, formulasText_, lists_.seq}; }
  void snapshot();
  // Takes in the lists that differ from the present ones (with their stored
  // forms, when known), marks them for storing, and names them.
  std::vector<Topic> take(SharedList<Device> devices, SharedList<SharedText> formulas, Text devicesText,
                          Text formulasText);
  Outcome step(std::deque<Snapshot>& from, std::deque<Snapshot>& to, std::string_view nothing, std::string_view done);
  // Writes one part; gives the store's refusal, if any.
  std::optional<std::string> store(UnitPart which);
  // Reads one stored list, keeping its text aside when it could not be read
  // whole; gives the notice for the user, if any.
  template <class Item, class Kept>
  std::string loadList(const char* key, StoredListKind kind,
                       StoredList<Item> (*read)(const std::optional<std::string>&), SharedList<Kept>& into, Text& held,
                       PartHash& hash);
  // The stored form of the present list, made when not known.
  const Text& devicesText();
  const Text& formulasText();

  KeyValueStore* store_;
  Lists lists_;
  // The site, and the site as last stored (or read, or taken at a first
  // start); `siteDue_`: to be stored again even as it is.
  KeptSite keptSite() const { return {site_, !changedSinceSaved()}; }
  SiteRecord site_;
  KeptSite siteStored_;
  bool siteDue_ = false;
  bool siteHasRecent_ = false;
  // The revision of the file's text last made, until it is told written.
  std::optional<SiteRevision> written_;
  // The hash of each part's text as the unit means it to be stored: as read,
  // or as last written (a refused write too, so that the commit record
  // keeps telling the store does not hold it).
  UnitHashes stored_;
  std::uint64_t generation_ = 0;
  bool loadedWhole_ = true;
  // Parts flushed since the last whole write seen to succeed.
  std::vector<UnitPart> unconfirmed_;
  Text devicesText_, formulasText_;  // empty while not known
  // The stored form of a list as read from a text that could not be kept
  // aside: while the list still has this form, its key is not written.
  Text heldDevices_, heldFormulas_;
  bool devicesDue_ = false, formulasDue_ = false;  // marked for the next flush
  std::deque<Snapshot> hist_;        // oldest first
  std::deque<Snapshot> redo_;        // what undo took back, oldest first
  // Both lists at the last mark, if there is one: copies that share their
  // elements with the lists until either changes, so that telling whether
  // anything changed since is a comparison of two pointers while nothing
  // has, and never needs the lists' stored forms written out.
  std::optional<std::pair<SharedList<Device>, SharedList<SharedText>>> saved_;
  // The formula list as plain texts, and the list they were made from.
  mutable SharedList<SharedText> textsOf_;
  mutable SharedList<std::string> texts_;
  std::uint64_t version_ = 0;
  std::uint64_t devicesVersion_ = 0, formulasVersion_ = 0;
};

}  // namespace vostrel
