#include "page/bindings/outcome_js.h"

#include "page/bindings/device_js.h"
#include "page/bindings/live_state.h"

namespace vostrel {

emscripten::val outcomeToJs(const Outcome& o) {
  using emscripten::val;
  val out = val::object();
  out.set("changed", o.changed);
  val views = val::array();
  for (View v : o.redraw) views.call<void>("push", std::string(viewName(v)));
  out.set("redraw", views);
  out.set("toast", o.toast);
  out.set("refusals", stringsToJs(o.refusals));
  return out;
}

emscripten::val commit(Edit edit) { return outcomeToJs(liveState().apply(std::move(edit))); }

}  // namespace vostrel
