// The working state: the device library, the formula list and the
// identifier sequence, kept in the key-value store after every change, with
// an undo history of up to 50 earlier states.
//
// Every change follows one order: check the input (touching nothing), take
// one snapshot, change the lists, store each list the change may have
// touched, redraw.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/model/device.h"
#include "core/state/key_value_store.h"

namespace vostrel {

inline constexpr std::size_t HISTORY_LIMIT = 50;

struct UndoResult {
  bool restored = false;
  std::string toast;                 // "Отменено" or "Нечего отменять"
  std::vector<std::string> refusals;  // store writes that failed, as messages
};

class WorkingState {
 public:
  explicit WorkingState(KeyValueStore& store) : store_(&store) {}

  // Reads both lists from the store and continues the identifier sequence.
  // Writes nothing back.
  void load();

  // Each writes its list whole at once; nothing when written, otherwise a
  // message for the user. What is in memory stays as it is either way.
  std::optional<std::string> saveDev();
  std::optional<std::string> saveForm();

  std::string newId();
  void snapshot();
  UndoResult undo();

  std::vector<Device>& devices() { return devices_; }
  const std::vector<Device>& devices() const { return devices_; }
  std::vector<std::string>& formulas() { return formulas_; }
  const std::vector<std::string>& formulas() const { return formulas_; }
  std::uint64_t& seq() { return seq_; }
  std::uint64_t seq() const { return seq_; }
  std::size_t historySize() const { return hist_.size(); }

 private:
  KeyValueStore* store_;
  std::vector<Device> devices_;
  std::vector<std::string> formulas_;
  std::uint64_t seq_ = 1;
  std::deque<std::string> hist_;  // oldest first
};

}  // namespace vostrel
