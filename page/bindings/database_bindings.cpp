// The core's side of ControlConfig's database: the roads of writing and
// reading, which the page walks step by step, and what was read merged into
// the working state. The database itself is the engine's (db_bindings.cpp),
// loaded only when first needed.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/exchange/db_read.h"
#include "core/exchange/db_road.h"
#include "core/exchange/db_texts.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// The outcome plus { resultLine }.
val mergeDbReadJs(const std::string& controlName, val formulas, val devices) {
  DbMerge merged = mergeDbRead(liveState().lists(), controlName, textsFromJs(formulas), textsFromJs(devices));
  return commitRecord(std::move(merged.edit)).text("resultLine", merged.resultLine).toJs();
}

// A road for the page: `next` takes the answer to the last step as JSON text
// and gives the next step as a value.
template <typename Road>
class RoadJs {
 public:
  template <typename... Args>
  explicit RoadJs(Args... args) : road_(args...) {}
  val next(const std::string& answer) {
    const RoadAnswer parsed = RoadAnswer::parse(std::string_view(answer), nullptr, false);
    const RoadStep step = road_.next(parsed.is_discarded() ? RoadAnswer() : parsed);
    return jsonTextToJs(step.dump(-1, ' ', false, RoadStep::error_handler_t::replace));
  }

 private:
  Road road_;
};

using WriteRoadJs = RoadJs<DbWriteRoad>;
using ReadRoadJs = RoadJs<DbReadRoad>;

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(database_roads) {
  using namespace vostrel;
  expose("mergeDbRead", &mergeDbReadJs);
  expose("folderEntryFailure",
         +[](val kind, val name) { return folderEntryFailure(jsString(kind), jsString(name)); });
  emscripten::class_<WriteRoadJs>("DbWriteRoad")
      .constructor(+[](double formulaCount, bool folderAccess) {
        return new WriteRoadJs(static_cast<std::size_t>(formulaCount), folderAccess);
      }, emscripten::allow_raw_pointers())
      .function("next", &WriteRoadJs::next);
  emscripten::class_<ReadRoadJs>("DbReadRoad")
      .constructor(+[](bool folderAccess, bool compare) { return new ReadRoadJs(folderAccess, compare); },
                   emscripten::allow_raw_pointers())
      .function("next", &ReadRoadJs::next);
  coreNames().push_back("DbWriteRoad");
  coreNames().push_back("DbReadRoad");
}
