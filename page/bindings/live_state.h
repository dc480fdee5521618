// The page's one working state, kept in the web view's key-value store
// through a store object the page hands over (`useStore`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/model/describe_formula.h"
#include "core/state/library_index.h"
#include "core/state/working_state.h"

namespace vostrel {

WorkingState& liveState();

// A value made from the library, kept until the library next changes: the
// views that read the library (its search, the names under the formulas on
// screen) make it once for each version of the library, not at each call.
template <class T>
class ForLibrary {
 public:
  // The value for the library as it is now; `make(devices)` makes it anew
  // when the library changed since it was last made.
  template <class Make>
  T& get(Make make) {
    const WorkingState& state = liveState();
    if (!value_ || version_ != state.devicesVersion()) {
      value_.emplace(make(state.devices()));
      version_ = state.devicesVersion();
    }
    return *value_;
  }

 private:
  std::uint64_t version_ = 0;
  std::optional<T> value_;
};

// The library's names by code, made once for each version of the library and
// shared by every view that tells formulas in words.
std::shared_ptr<const DeviceNames> liveDeviceNames();

// The library's index, brought to the library as it is now from the one it
// was last asked for: after a change of a few devices it reads those alone.
const LibraryIndex& liveLibrary();

}  // namespace vostrel
