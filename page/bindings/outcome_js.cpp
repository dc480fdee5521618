/*
 * An edit goes through commit and commitRecord into the live state, and outcomeRecord turns the
 * resulting Outcome into the page's reply.
 */
#include "page/bindings/outcome_js.h"

#include <string_view>
#include <vector>

#include "page/bindings/live_state.h"

namespace vostrel {

JsRecord outcomeRecord(const Outcome& o) {
  std::vector<std::string_view> views;
  views.reserve(o.redraw.size());
  for (View v : o.redraw) views.push_back(viewName(v));
  JsRecord r;
  r.boolean("changed", o.changed).texts("redraw", views).text("toast", o.toast);
  return r;
}

// Applying comes first, so fields a caller adds afterwards reach only the reply.
JsRecord commitRecord(Edit edit) { return outcomeRecord(liveState().apply(std::move(edit))); }

emscripten::val commit(Edit edit) { return commitRecord(std::move(edit)).toJs(); }

}  // namespace vostrel
