// The working state for the page: load, undo, the version views are computed
// for, and copies of the lists as plain JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/bindings/device_js.h"
#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"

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

val devicesJs() {
  JsList list;
  for (const Device& d : liveState().devices()) list.record(deviceRecord(d));
  return list.toJs();
}

}  // namespace

WorkingState& liveState() {
  static WorkingState state(jsStore());
  return state;
}

std::shared_ptr<const DeviceNames> liveDeviceNames() {
  static std::uint64_t version = ~std::uint64_t{0};
  static std::shared_ptr<const DeviceNames> names;
  const WorkingState& state = liveState();
  if (!names || version != state.devicesVersion()) {
    names = std::make_shared<const DeviceNames>(state.devices());
    version = state.devicesVersion();
  }
  return names;
}

}  // namespace vostrel

EMSCRIPTEN_BINDINGS(state) {
  using namespace vostrel;
  expose("useStore", +[](emscripten::val store) { jsStore().use(std::move(store)); });
  // What the user must be told about stored lists that could not be read
  // (kept aside under side keys), or an empty text.
  expose("load", +[] { return liveState().load(); });
  // The outcome of the header's undo button.
  expose("undo", +[] { return outcomeRecord(liveState().undo()).toJs(); });
  // The outcome of the header's redo button.
  expose("redo", +[] { return outcomeRecord(liveState().redo()).toJs(); });
  // Writes the lists changed since the last call; gives the messages of the
  // refused writes.
  expose("flushStore", +[] { return textsToJs(liveState().flush()); });
  expose("storeUnflushed", +[] { return liveState().unflushed(); });
  // Raised by every load, change and undo: what a view computed for one
  // version holds until the next.
  expose("stateVersion", +[] { return static_cast<double>(liveState().version()); });
  // The versions at which the library, and the formula list, last changed.
  expose("devicesVersion", +[] { return static_cast<double>(liveState().devicesVersion()); });
  expose("formulasVersion", +[] { return static_cast<double>(liveState().formulasVersion()); });
  // The names of the views, each redrawn as a whole when a change names it.
  expose("viewNames", +[] {
    std::vector<std::string_view> names;
    for (View v : ALL_VIEWS) names.push_back(viewName(v));
    return textsToJs(names);
  });
  // Copies of the state as it is now, for checking by hand and in tests;
  // the views draw from what core computes for them.
  expose("devices", &devicesJs);
  expose("formulas", +[] { return textsToJs(liveState().formulas()); });
  expose("seq", +[] { return static_cast<double>(liveState().seq()); });
  expose("historySize", +[] { return static_cast<double>(liveState().historySize()); });
}
