#include "page/bindings/outcome_js.h"

#include <string_view>
#include <vector>

#include "page/bindings/live_state.h"

namespace vostrel {

JsRecord outcomeRecord(const Outcome& o) {
  std::vector<std::string_view> topics;
  topics.reserve(o.topics.size());
  for (Topic t : o.topics) topics.push_back(topicName(t));
  JsRecord r;
  r.boolean("changed", o.changed).texts("topics", topics).text("toast", o.toast);
  return r;
}

// Applying comes first, so fields a caller adds afterwards reach only the reply.
JsRecord commitRecord(Edit edit) { return outcomeRecord(liveState().apply(std::move(edit))); }

emscripten::val commit(Edit edit) { return commitRecord(std::move(edit)).toJs(); }

}  // namespace vostrel
