// Carrying out an operation's decision on the page's working state, and what
// the page is told: { changed, redraw: [view names], toast, refusals: [..] }
// plus whatever the operation adds.
#pragma once

#include <emscripten/val.h>

#include "core/state/outcome.h"

namespace vostrel {

emscripten::val outcomeToJs(const Outcome& o);

// Applies `edit` to the live working state and gives the outcome.
emscripten::val commit(Edit edit);

}  // namespace vostrel
