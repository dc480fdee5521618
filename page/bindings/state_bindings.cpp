// The working state for the page: where it is stored (the web view's store,
// or in the program the working-copy file), load, undo and redo, writing it
// out, the lists' versions, and the formulas as plain JavaScript values.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page/bindings/expose.h"
#include "page/bindings/js_values.h"
#include "page/bindings/live_state.h"
#include "page/bindings/outcome_js.h"
#include "core/state/working_copy.h"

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

// In the program the working copy is one file the shell keeps: its texts are
// held here, and the web view's store serves only to take over what an
// earlier version kept there and to note a file write that failed.
FileUnitStore& fileStore() {
  static FileUnitStore store;
  return store;
}

// The store the working state writes to: the web view's, or the file's.
class LiveStore final : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override { return to->get(key); }
  std::string set(std::string_view key, const std::string& value) override { return to->set(key, value); }
  bool inFile() const { return to == &fileStore(); }
  KeyValueStore* to = &jsStore();
};

LiveStore& liveStore() {
  static LiveStore store;
  return store;
}

// What the start must tell of the working-copy file itself.
std::string& fileNotice() {
  static std::string notice;
  return notice;
}

// `text`: the file's text, or null when there is none; `error`: why an
// existing file could not be read, and `kept`: where the shell moved it;
// `side`: the web view's store object.
void useWorkingCopyFile(val text, val error, val kept, val side) {
  jsStore().use(std::move(side));
  FileUnitStore& file = fileStore();
  file.texts.clear();
  if (text.isString()) {
    const std::string got = text.as<std::string>();
    WorkingCopyFile read = readWorkingCopyFile(got);
    if (read.readable) {
      file.texts = std::move(read.texts);
    } else {
      file.texts[UNREADABLE_FILE_KEY] = got;
      file.markChanged();
      fileNotice() = unreadableFileNotice("");
    }
  } else if (error.isString() && !error.as<std::string>().empty()) {
    fileNotice() = unreadableFileNotice(error.as<std::string>(), kept.isString() ? kept.as<std::string>() : "");
  } else {
    // No file yet: the lists an earlier version kept in the web view's
    // store become the file's.
    for (const char* key : {DEVICES_KEY, FORMULAS_KEY, SITE_KEY, COMMIT_KEY})
      if (auto kept = jsStore().get(key)) {
        file.texts[key] = std::move(*kept);
        file.markChanged();
      }
  }
  liveStore().to = &file;
}

std::string loadJs() {
  std::optional<Unstored> unstored;
  if (liveStore().inFile()) unstored = readUnstoredMarker(jsStore().get(UNSTORED_KEY));
  std::string notice = std::exchange(fileNotice(), {});
  const std::string lists = liveState().load(unstored);
  if (!notice.empty() && !lists.empty()) notice += "\n\n";
  return notice + lists;
}

}  // namespace

WorkingState& liveState() {
  static WorkingState state(liveStore());
  return state;
}

std::shared_ptr<const DeviceNames> liveDeviceNames() {
  static ForLibrary<std::shared_ptr<const DeviceNames>> names;
  return names.get([](const std::vector<Device>& devices) { return std::make_shared<const DeviceNames>(devices); });
}

const LibraryIndex& liveLibrary() {
  static LibraryIndex index;
  index.follow(liveState().lists().devices);
  return index;
}

}  // namespace vostrel

EMSCRIPTEN_BINDINGS(state) {
  using namespace vostrel;
  expose("useStore", +[](emscripten::val store) {
    jsStore().use(std::move(store));
    liveStore().to = &jsStore();
  });
  expose("useWorkingCopyFile", &useWorkingCopyFile);
  // What the user must be told about a working-copy file that could not be
  // read, stored lists that could not be read (kept aside under side keys)
  // and a copy not stored whole, or an empty text.
  expose("load", &loadJs);
  // In the program, after a flush: the working-copy file to hand the shell,
  // or null when nothing changed; then the shell's answer for that
  // generation: written (nothing to tell) or refused (the notice to tell).
  expose("workingCopyFile", +[] {
    if (!liveStore().inFile()) return emscripten::val::null();
    auto text = fileStore().fileText();
    return text ? textToJs(*text) : emscripten::val::null();
  });
  expose("unitGeneration", +[] { return static_cast<double>(liveState().generation()); });
  expose("workingCopyWritten", +[](double g) {
    liveState().unitWritten(static_cast<std::uint64_t>(g));
    if (g >= static_cast<double>(liveState().generation())) {
      const auto marker = jsStore().get(UNSTORED_KEY);
      if (marker && !marker->empty()) jsStore().set(UNSTORED_KEY, "");
    }
  });
  expose("workingCopyRefused", +[](double g, emscripten::val reason) {
    const WorkingState::UnitFailure failure = liveState().unitFailed(static_cast<std::uint64_t>(g), jsString(reason));
    // Noted where the next start looks, as far as that store takes it; the
    // next flush writes the whole file again.
    jsStore().set(UNSTORED_KEY, failure.marker);
    fileStore().markChanged();
    return failure.notice;
  });
  // The outcome of the header's undo button.
  expose("undo", +[] { return outcomeRecord(liveState().undo()).toJs(); });
  // The outcome of the header's redo button.
  expose("redo", +[] { return outcomeRecord(liveState().redo()).toJs(); });
  // Writes the lists changed since the last call; gives the messages of the
  // refused writes.
  expose("flushStore", +[] { return textsToJs(liveState().flush()); });
  expose("storeUnflushed", +[] { return liveState().unflushed(); });
  // The version at which the library last changed.
  expose("devicesVersion", +[] { return static_cast<double>(liveState().devicesVersion()); });
  // A copy of the formulas as they are now, for the database's roads; the
  // views draw from what core computes for them.
  expose("formulas", +[] { return textsToJs(liveState().lists().formulas.get()); });
}
