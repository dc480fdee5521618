#include "core/state/working_state.h"

#include <new>

#include "core/model/identifiers.h"
#include "core/state/stored_form.h"

namespace vostrel {

namespace {

std::optional<std::string> write(KeyValueStore& store, const char* key, const std::string& text,
                                 const char* what) {
  const std::string refusal = store.set(key, text);
  if (refusal.empty()) return std::nullopt;
  return std::string(what) + " не сохранён: " + refusal + "\nИзменения остаются в программе до её закрытия.";
}

}  // namespace

void WorkingState::load() {
  lists_.devices = devicesFromStored(store_->get(DEVICES_KEY));
  lists_.formulas = formulasFromStored(store_->get(FORMULAS_KEY));
  lists_.seq = continueSeq(lists_.devices, lists_.seq);
  devicesText_.reset();
  formulasText_.reset();
  ++version_;
}

const WorkingState::Text& WorkingState::devicesText() {
  if (!devicesText_) devicesText_ = std::make_shared<const std::string>(devicesToStored(lists_.devices));
  return devicesText_;
}

const WorkingState::Text& WorkingState::formulasText() {
  if (!formulasText_) formulasText_ = std::make_shared<const std::string>(formulasToStored(lists_.formulas));
  return formulasText_;
}

std::optional<std::string> WorkingState::store(Stored which) {
  if (which == Stored::devices) return write(*store_, DEVICES_KEY, *devicesText(), "Список устройств");
  return write(*store_, FORMULAS_KEY, *formulasText(), "Список формул");
}

void WorkingState::snapshot() {
  // A snapshot that cannot be taken is skipped: the change goes on without
  // an undo step rather than failing.
  try {
    hist_.push_back({devicesText(), formulasText(), lists_.seq});
    if (hist_.size() > HISTORY_LIMIT) hist_.pop_front();
  } catch (const std::bad_alloc&) {
  }
}

Outcome WorkingState::apply(Edit edit) {
  Outcome out;
  out.toast = std::move(edit.toast);
  if (!edit.next) return out;
  if (!edit.sameStep) snapshot();
  // A list left as it was keeps its known stored form.
  if (edit.next->devices != lists_.devices) devicesText_.reset();
  if (edit.next->formulas != lists_.formulas) formulasText_.reset();
  lists_ = std::move(*edit.next);
  ++version_;
  for (Stored which : edit.store)
    if (auto refusal = store(which)) out.refusals.push_back(std::move(*refusal));
  out.changed = true;
  out.redraw = std::move(edit.redraw);
  return out;
}

Outcome WorkingState::undo() {
  Outcome out;
  if (hist_.empty()) {
    out.toast = "Нечего отменять";
    return out;
  }
  Snapshot s = std::move(hist_.back());
  hist_.pop_back();
  // Only a list whose stored form differs is read back.
  if (s.devices != devicesText_ && (!devicesText_ || *s.devices != *devicesText_)) {
    lists_.devices = devicesFromStored(*s.devices);
    devicesText_ = std::move(s.devices);
  }
  if (s.formulas != formulasText_ && (!formulasText_ || *s.formulas != *formulasText_)) {
    lists_.formulas = formulasFromStored(*s.formulas);
    formulasText_ = std::move(s.formulas);
  }
  if (s.seq != 0) lists_.seq = s.seq;
  ++version_;
  for (Stored which : {Stored::devices, Stored::formulas})
    if (auto refusal = store(which)) out.refusals.push_back(std::move(*refusal));
  out.changed = true;
  out.redraw.assign(std::begin(ALL_VIEWS), std::end(ALL_VIEWS));
  out.toast = "Отменено";
  return out;
}

}  // namespace vostrel
