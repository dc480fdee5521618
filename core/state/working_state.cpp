#include "core/state/working_state.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <type_traits>

#include "core/model/identifiers.h"

namespace vostrel {

namespace {

void addPart(std::vector<UnitPart>& parts, UnitPart p) {
  if (std::find(parts.begin(), parts.end(), p) == parts.end()) parts.push_back(p);
}

std::vector<UnitPart> inOrder(const std::vector<UnitPart>& parts) {
  std::vector<UnitPart> out;
  for (UnitPart p : UNIT_PARTS)
    if (std::find(parts.begin(), parts.end(), p) != parts.end()) out.push_back(p);
  return out;
}

// Texts as the formula list keeps them.
std::vector<SharedText> sharedTexts(std::vector<std::string> texts) {
  return {std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end())};
}

}  // namespace

template <class Item, class Kept>
std::string WorkingState::loadList(const char* key, StoredListKind kind,
                                   StoredList<Item> (*read)(const std::optional<std::string>&), SharedList<Kept>& into,
                                   Text& held, PartHash& hash) {
  const std::optional<std::string> text = store_->get(key);
  hash = hashOf(text);
  StoredList<Item> got = read(text);
  if constexpr (std::is_same_v<Item, Kept>)
    into = std::move(got.items);
  else
    into = sharedTexts(std::move(got.items));
  held.reset();
  if (got.fault == StoredFault::none) return {};
  const KeptCopy copy = keepUnreadable(*store_, key, *text);
  // The same text kept by an earlier start has been told about then.
  if (copy.earlier) return {};
  if (!copy.refusal.empty())
    held = std::make_shared<const std::string>(kind == StoredListKind::devices ? devicesToStored(lists_.devices)
                                                                             : formulasToStored(lists_.formulas));
  return unreadableNotice(kind, got.fault, got.elements, got.skipped, key, copy);
}

std::string WorkingState::load(const std::optional<Unstored>& unstored) {
  auto& devicesHash = stored_[static_cast<std::size_t>(UnitPart::devices)];
  auto& formulasHash = stored_[static_cast<std::size_t>(UnitPart::formulas)];
  std::string notice =
      loadList(DEVICES_KEY, StoredListKind::devices, readStoredDevices, lists_.devices, heldDevices_, devicesHash);
  const std::string formulasNotice = loadList(FORMULAS_KEY, StoredListKind::formulas, readStoredFormulas,
                                              lists_.formulas, heldFormulas_, formulasHash);
  if (!notice.empty() && !formulasNotice.empty()) notice += "\n\n";
  notice += formulasNotice;
  const std::optional<std::string> siteText = store_->get(SITE_KEY);
  const SiteRecordRead siteRead = siteText ? readSiteRecord(*siteText) : SiteRecordRead{};
  site_ = siteRead.kept.site;
  siteStored_ = siteRead.kept;
  siteHasRecent_ = siteRead.hasRecent;
  siteDue_ = false;
  stored_[static_cast<std::size_t>(UnitPart::site)] = hashOf(siteText);
  const UnitCheck check = checkUnit(store_->get(COMMIT_KEY), stored_);
  generation_ = check.generation;
  std::vector<UnitPart> torn = check.torn;
  if (unstored && unstored->generation > generation_) {
    for (UnitPart p : unstored->parts) addPart(torn, p);
    generation_ = unstored->generation;
  }
  torn = inOrder(torn);
  loadedWhole_ = !check.legacy && torn.empty();
  if (!torn.empty()) {
    if (!notice.empty()) notice += "\n\n";
    notice += tornNotice(torn);
    // What was loaded is stored again as one unit (its site record no longer
    // saying saved), so that the tear is told at this start only.
    devicesDue_ = formulasDue_ = true;
    siteDue_ = siteText.has_value();
  }
  lists_.seq = continueSeq(lists_.devices, lists_.seq);
  devicesText_.reset();
  formulasText_.reset();
  ++version_;
  devicesVersion_ = formulasVersion_ = version_;
  if (siteRead.kept.clean && loadedWhole_) markSaved();
  return notice;
}

SiteState WorkingState::siteState() const {
  return vostrel::siteState(site_, changedSinceSaved(), !lists_.devices.empty() || !lists_.formulas.empty());
}

void WorkingState::renameSite(std::string name) { site_.name = std::move(name); }

void WorkingState::rememberDbFolder(std::string folder) { site_.dbFolder = std::move(folder); }

SiteRevision WorkingState::revision(const LocalTime& now) const {
  return siteRevision(site_, siteState().unsaved, now);
}

SiteFile WorkingState::fileToWrite(const LocalTime& now) {
  SiteFile file;
  file.name = site_.name;
  file.dbFolder = site_.dbFolder;
  file.unknown = site_.unknown;
  file.devices = lists_.devices;
  file.formulas = formulas();
  const SiteRevision carried = revision(now);
  file.revision = carried.number;
  file.revised = carried.written;
  written_ = carried;
  return file;
}

void WorkingState::siteSaved(std::string path, std::string fileName, std::string stamp) {
  if (written_) {
    site_.revision = written_->number;
    site_.revised = std::move(written_->written);
    written_.reset();
  }
  markSaved();
  site_.savedName = site_.name;
  const std::string& file = path.empty() ? fileName : path;
  if (!file.empty()) site_.recent = recentWith(std::move(site_.recent), file);
  site_.path = std::move(path);
  site_.fileName = std::move(fileName);
  site_.stamp = std::move(stamp);
}

Outcome WorkingState::takeSite(std::vector<Device> devices, std::vector<std::string> formulas, SiteRecord taken,
                               const std::string& recent) {
  Outcome out = replaceAll(std::move(devices), std::move(formulas));
  markSaved();
  taken.savedName = taken.name;
  taken.recent = recent.empty() ? std::move(site_.recent) : recentWith(std::move(site_.recent), recent);
  site_ = std::move(taken);
  return out;
}

void WorkingState::forgetRecent(const std::string& path) { site_.recent = recentWithout(std::move(site_.recent), path); }

void WorkingState::takeOldRecent(const std::optional<std::string>& text) {
  if (siteHasRecent_) return;
  siteHasRecent_ = true;
  site_.recent = readOldRecent(text);
}

const WorkingState::Text& WorkingState::devicesText() {
  if (!devicesText_) devicesText_ = std::make_shared<const std::string>(devicesToStored(lists_.devices));
  return devicesText_;
}

const WorkingState::Text& WorkingState::formulasText() {
  if (!formulasText_) formulasText_ = std::make_shared<const std::string>(formulasToStored(lists_.formulas));
  return formulasText_;
}

std::optional<std::string> WorkingState::store(UnitPart which) {
  PartHash& hash = stored_[static_cast<std::size_t>(which)];
  const std::string* text = nullptr;
  std::string siteText;
  if (which == UnitPart::site) {
    siteText = siteRecordText(siteStored_);
    text = &siteText;
  } else {
    const bool devices = which == UnitPart::devices;
    Text& held = devices ? heldDevices_ : heldFormulas_;
    text = (devices ? devicesText() : formulasText()).get();
    if (held) {
      if (*held == *text) return std::nullopt;
      held.reset();
    }
  }
  hash = textHash(*text);
  const std::string refusal = store_->set(unitKey(which), *text);
  if (refusal.empty()) return std::nullopt;
  return refusal;
}

std::vector<std::string> WorkingState::flush() {
  std::vector<UnitPart> due;
  if (devicesDue_) due.push_back(UnitPart::devices);
  if (formulasDue_) due.push_back(UnitPart::formulas);
  if (KeptSite site = keptSite(); siteDue_ || site != siteStored_) {
    siteStored_ = std::move(site);
    due.push_back(UnitPart::site);
  }
  devicesDue_ = formulasDue_ = siteDue_ = false;
  if (due.empty()) return {};
  ++generation_;
  std::vector<UnitPart> refused;
  std::string reason;
  for (UnitPart p : due) {
    addPart(unconfirmed_, p);
    if (auto refusal = store(p)) {
      refused.push_back(p);
      if (reason.empty()) reason = std::move(*refusal);
    }
  }
  // Last: the record that says which texts belong together. Without it the
  // texts just written are not known to be whole.
  const std::string commitRefusal = store_->set(COMMIT_KEY, commitRecord(generation_, stored_));
  if (!commitRefusal.empty() && refused.empty()) {
    refused = due;
    reason = commitRefusal;
  }
  if (refused.empty()) return {};
  return {unitRefusalNotice(refused, reason)};
}

void WorkingState::unitWritten(std::uint64_t g) {
  if (g >= generation_) unconfirmed_.clear();
}

WorkingState::UnitFailure WorkingState::unitFailed(std::uint64_t g, std::string_view reason) {
  std::vector<UnitPart> parts = inOrder(unconfirmed_);
  if (parts.empty()) parts.assign(std::begin(UNIT_PARTS), std::end(UNIT_PARTS));
  return {unitRefusalNotice(parts, reason), unstoredMarker(g, parts)};
}

void WorkingState::snapshot() {
  // A snapshot that cannot be taken is skipped: the change goes on without
  // an undo step rather than failing.
  try {
    hist_.push_back(present());
    if (hist_.size() > HISTORY_LIMIT) hist_.pop_front();
  } catch (const std::bad_alloc&) {
  }
}

Outcome WorkingState::apply(Edit edit) {
  Outcome out;
  out.toast = std::move(edit.toast);
  if (!edit.next) return out;
  if (!edit.sameStep) snapshot();
  // A new change leaves nothing to bring back.
  redo_.clear();
  ++version_;
  // What changed is what differs: a list left as it was shares its elements
  // with the present one, so telling it is a comparison of two pointers; it
  // keeps its known stored form and its version and is not written again.
  out.topics = take(std::move(edit.next->devices), std::move(edit.next->formulas), nullptr, nullptr);
  lists_.seq = edit.next->seq;
  if (edit.rows) out.topics.push_back(Topic::rows);
  out.changed = true;
  return out;
}

std::vector<Topic> WorkingState::take(SharedList<Device> devices, SharedList<SharedText> formulas, Text devicesText,
                                      Text formulasText) {
  std::vector<Topic> topics;
  if (!(devices == lists_.devices)) {
    lists_.devices = std::move(devices);
    devicesText_ = std::move(devicesText);
    devicesVersion_ = version_;
    devicesDue_ = true;
    topics.push_back(Topic::devices);
  }
  if (!(formulas == lists_.formulas)) {
    lists_.formulas = std::move(formulas);
    formulasText_ = std::move(formulasText);
    formulasVersion_ = version_;
    formulasDue_ = true;
    topics.push_back(Topic::formulas);
  }
  return topics;
}

// Moves the present state onto `to` and the newest state of `from` into its
// place: only a list that differs is put back, written and told.
Outcome WorkingState::step(std::deque<Snapshot>& from, std::deque<Snapshot>& to, std::string_view nothing,
                           std::string_view done) {
  Outcome out;
  if (from.empty()) {
    out.toast = nothing;
    return out;
  }
  Snapshot s = std::move(from.back());
  from.pop_back();
  try {
    to.push_back(present());
    if (to.size() > HISTORY_LIMIT) to.pop_front();
  } catch (const std::bad_alloc&) {
  }
  ++version_;
  out.topics = take(std::move(s.devices), std::move(s.formulas), std::move(s.devicesText), std::move(s.formulasText));
  if (s.seq != 0) lists_.seq = s.seq;
  out.changed = true;
  out.toast = done;
  return out;
}

Outcome WorkingState::replaceAll(std::vector<Device> devices, std::vector<std::string> formulas) {
  hist_.clear();
  redo_.clear();
  devicesText_.reset();
  formulasText_.reset();
  lists_.devices = std::move(devices);
  lists_.formulas = sharedTexts(std::move(formulas));
  lists_.seq = continueSeq(lists_.devices, 1);
  ++version_;
  devicesVersion_ = formulasVersion_ = version_;
  // Another site: both lists are written, whatever they hold.
  devicesDue_ = formulasDue_ = true;
  Outcome out;
  out.changed = true;
  out.topics = {Topic::devices, Topic::formulas, Topic::site};
  return out;
}

const SharedList<std::string>& WorkingState::formulaTexts() const {
  if (!textsOf_.sharedWith(lists_.formulas) || texts_.size() != lists_.formulas.size()) {
    std::vector<std::string> texts;
    texts.reserve(lists_.formulas.size());
    for (const SharedText& f : lists_.formulas) texts.push_back(f.str());
    texts_ = std::move(texts);
    textsOf_ = lists_.formulas;
  }
  return texts_;
}

void WorkingState::markSaved() { saved_.emplace(lists_.devices, lists_.formulas); }

bool WorkingState::changedSinceSaved() const {
  return !saved_ || !(saved_->first == lists_.devices) || !(saved_->second == lists_.formulas);
}

Outcome WorkingState::undo() { return step(hist_, redo_, "Нечего отменять", "Отменено"); }

Outcome WorkingState::redo() { return step(redo_, hist_, "Нечего возвращать", "Возвращено"); }

}  // namespace vostrel
