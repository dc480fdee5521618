// The core's side of ControlConfig's database: what was read merged into the
// working state, and the texts of the write's results. The database itself
// is the engine's (db_bindings.cpp), loaded only when first needed.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/exchange/db/control_db.h"
#include "core/exchange/db_read.h"
#include "core/exchange/db_texts.h"
#include "core/state/json_text.h"
#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

namespace vostrel {
namespace {

using emscripten::val;

// The outcome plus { resultLine }.
val mergeDbReadJs(const std::string& controlName, val formulas, val devices) {
  DbMerge merged = mergeDbRead(liveState().lists(), controlName, stringsFromJs(formulas), stringsFromJs(devices));
  val out = commit(std::move(merged.edit));
  out.set("resultLine", merged.resultLine);
  return out;
}

// The fixed texts of the database actions, by name, for the page.
val dbTextsJs() {
  std::string out;
  appendJsonObject(out, std::initializer_list<std::pair<std::string_view, std::string_view>>{
                            {"emptyList", EMPTY_LIST_TOAST},
                            {"engineLoading", ENGINE_LOADING},
                            {"engineFailed", ENGINE_FAILED},
                            {"readingDb", READING_DB},
                            {"writingDb", WRITING_DB},
                            {"writeFailed", WRITE_FAILED},
                            {"readFailed", READ_FAILED},
                            {"dbFailed", DB_FAILED},
                            {"noDirAccess", NO_DIR_ACCESS_QUESTION},
                            {"noDirSupport", NO_DIR_SUPPORT_QUESTION},
                            {"promptDefault", PROMPT_DEFAULT},
                        });
  return jsonTextToJs(out);
}

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(database_texts) {
  using namespace vostrel;
  expose("mergeDbRead", &mergeDbReadJs);
  expose("dbTexts", &dbTextsJs);
  expose("dbStamp", &dbStamp);
  expose("backupName", +[](const std::string& stamp, int n) { return backupName(stamp, n); });
  expose("dirDoneStatus", +[](double added, double skipped) {
    return dirDoneStatus(static_cast<std::size_t>(added), static_cast<std::size_t>(skipped));
  });
  expose("dirDoneMessage", +[](const std::string& name, double added, double skipped, double malformed,
                               const std::string& backup, bool renamed) {
    return dirDoneMessage(name, static_cast<std::size_t>(added), static_cast<std::size_t>(skipped),
                          static_cast<std::size_t>(malformed), backup, renamed);
  });
  expose("downloadDoneStatus", +[](double added, double skipped) {
    return downloadDoneStatus(static_cast<std::size_t>(added), static_cast<std::size_t>(skipped));
  });
  expose("writeFailureMessage", +[](const std::string& error) { return writeFailureMessage(error); });
  expose("engineFailureMessage", +[](const std::string& error) { return engineFailureMessage(error); });
  expose("readEngineFailure", +[](const std::string& error) { return readEngineFailure(error); });
  expose("readFailure", +[](const std::string& error) { return readFailure(error); });
  expose("noDbInFolder", &noDbInFolder);
  // The refusal of a file too large to be taken as a database, before it is
  // read; empty when it may be read.
  expose("dbSizeRefusal", +[](double bytes) {
    return bytes > static_cast<double>(db::MAX_DB_BYTES) ? dbTooLarge(static_cast<std::size_t>(bytes), db::MAX_DB_BYTES)
                                                         : std::string();
  });
  expose("downloadDoneMessage", +[](double added, double skipped, double malformed) {
    return downloadDoneMessage(static_cast<std::size_t>(added), static_cast<std::size_t>(skipped),
                               static_cast<std::size_t>(malformed));
  });
}
