// The page's one working state, kept in the web view's key-value store
// through a store object the page hands over (`useStore`).
#pragma once

#include <memory>

#include "core/model/describe_formula.h"
#include "core/state/library_index.h"
#include "core/state/working_state.h"

namespace vostrel {

WorkingState& liveState();

// The library's names by code, made once for each version of the library and
// shared by every view that tells formulas in words.
std::shared_ptr<const DeviceNames> liveDeviceNames();

// The library's index, brought to the library as it is now from the one it
// was last asked for: after a change of a few devices it reads those alone.
const LibraryIndex& liveLibrary();

}  // namespace vostrel
