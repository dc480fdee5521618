// The page's one working state, kept in the web view's key-value store
// through a store object the page hands over (`useStore`).
#pragma once

#include "core/state/working_state.h"

namespace vostrel {

WorkingState& liveState();

}  // namespace vostrel
