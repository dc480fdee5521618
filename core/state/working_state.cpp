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
  devices_ = devicesFromStored(store_->get(DEVICES_KEY));
  formulas_ = formulasFromStored(store_->get(FORMULAS_KEY));
  seq_ = continueSeq(devices_, seq_);
}

std::optional<std::string> WorkingState::saveDev() {
  return write(*store_, DEVICES_KEY, devicesToStored(devices_), "Список устройств");
}

std::optional<std::string> WorkingState::saveForm() {
  return write(*store_, FORMULAS_KEY, formulasToStored(formulas_), "Список формул");
}

std::string WorkingState::newId() { return formatId(seq_++); }

void WorkingState::snapshot() {
  // A snapshot that cannot be taken is skipped: the change goes on without
  // an undo step rather than failing.
  try {
    hist_.push_back(snapshotToText({devices_, formulas_, seq_}));
    if (hist_.size() > HISTORY_LIMIT) hist_.pop_front();
  } catch (const std::bad_alloc&) {
  }
}

UndoResult WorkingState::undo() {
  UndoResult result;
  if (hist_.empty()) {
    result.toast = "Нечего отменять";
    return result;
  }
  const std::string text = std::move(hist_.back());
  hist_.pop_back();
  if (auto s = snapshotFromText(text)) {
    devices_ = std::move(s->devices);
    formulas_ = std::move(s->formulas);
    if (s->seq != 0) seq_ = s->seq;
  }
  for (auto refusal : {saveDev(), saveForm()})
    if (refusal) result.refusals.push_back(*refusal);
  result.restored = true;
  result.toast = "Отменено";
  return result;
}

}  // namespace vostrel
