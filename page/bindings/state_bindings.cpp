// The working state for the page: load, store, snapshots and undo, and the
// lists as plain JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "page/bindings/device_js.h"
#include "page/bindings/live_state.h"

namespace vostrel {
namespace {

using emscripten::val;

// The page's store object: { get(key) -> text or null, set(key, text) -> ""
// when written, else the reason }. It catches what the store throws itself,
// since a JavaScript exception must not unwind through the core.
class JsStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override {
    if (store_.isUndefined()) return std::nullopt;
    const val v = store_.call<val>("get", std::string(key));
    if (v.isNull() || v.isUndefined()) return std::nullopt;
    return v.as<std::string>();
  }
  std::string set(std::string_view key, const std::string& value) override {
    if (store_.isUndefined()) return "Error: no store";
    return store_.call<std::string>("set", std::string(key), value);
  }
  void use(val store) { store_ = std::move(store); }

 private:
  val store_ = val::undefined();
};

JsStore& jsStore() {
  static JsStore store;
  return store;
}

val refusalJs(const std::optional<std::string>& refusal) { return refusal ? val(*refusal) : val::null(); }

val devicesJs() {
  val list = val::array();
  for (const Device& d : liveState().devices()) list.call<void>("push", deviceToJs(d));
  return list;
}

val undoJs() {
  const UndoResult r = liveState().undo();
  val out = val::object();
  out.set("restored", r.restored);
  out.set("toast", r.toast);
  out.set("refusals", stringsToJs(r.refusals));
  return out;
}

}  // namespace

WorkingState& liveState() {
  static WorkingState state(jsStore());
  return state;
}

}  // namespace vostrel

EMSCRIPTEN_BINDINGS(state) {
  using namespace vostrel;
  emscripten::function("useStore", +[](emscripten::val store) { jsStore().use(std::move(store)); });
  emscripten::function("load", +[] { liveState().load(); });
  // null when written; otherwise the message for the user.
  emscripten::function("saveDev", +[] { return refusalJs(liveState().saveDev()); });
  emscripten::function("saveForm", +[] { return refusalJs(liveState().saveForm()); });
  emscripten::function("newId", +[] { return liveState().newId(); });
  emscripten::function("snapshot", +[] { liveState().snapshot(); });
  // { restored, toast, refusals: [message…] }
  emscripten::function("undo", &undoJs);
  emscripten::function("devices", &devicesJs);
  emscripten::function("formulas", +[] { return stringsToJs(liveState().formulas()); });
  emscripten::function("seq", +[] { return static_cast<double>(liveState().seq()); });
  emscripten::function("historySize", +[] { return static_cast<double>(liveState().historySize()); });
}
