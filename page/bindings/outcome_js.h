// Carrying out an operation's decision on the page's working state, and what
// the page is told: { changed, topics: [what changed], toast }
// plus whatever the operation adds.
#pragma once

#include <emscripten/val.h>

#include "core/state/outcome.h"
#include "page/bindings/js_values.h"

namespace vostrel {

JsRecord outcomeRecord(const Outcome& o);

// Applies `edit` to the live working state and gives the outcome, as a
// record the operation may add to, or as it is handed over.
JsRecord commitRecord(Edit edit);
emscripten::val commit(Edit edit);

}  // namespace vostrel
