// The database engine for the page: an open database image as an object the
// page holds while it asks which control to use, the control's choice, the
// formulas written, and a control's content read out. Every text comes from
// core; the page only asks, shows, reads and writes files.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/exchange/db/control_db.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"
#include "page/bindings/js_values.h"

namespace vostrel {
namespace {

using emscripten::val;

// A copy of bytes in WebAssembly memory, owned by JavaScript.
val bytesToJs(const std::vector<std::uint8_t>& bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

// An open image with its controls. `failure` (a message box text) is set
// when the bytes could not be opened, are no ControlConfig database or hold
// no control to choose; then it holds nothing. The page frees it with
// delete() once it is done.
class DbImage {
 public:
  explicit DbImage(val bytes) {
    const FileBytes file(bytes);
    const std::string_view view = file.view();
    db::Opened opened = db::openImage({reinterpret_cast<const std::uint8_t*>(view.data()), view.size()});
    if (!opened.image) {
      failure_ = std::move(opened.failure);
      damaged_ = true;
      return;
    }
    db::Controls found = db::listControls(*opened.image);
    if (!found.failure.empty()) {
      failure_ = std::move(found.failure);
      return;
    }
    image_ = std::move(opened.image);
    controls_ = std::move(found.controls);
  }

  val failure() const { return textToJs(failure_); }
  // Refused as it was opened (too large, damaged, or not loaded by SQLite),
  // rather than found to be no ControlConfig database or to have no control.
  bool damaged() const { return damaged_; }
  std::size_t controlCount() const { return controls_.size(); }
  val prompt() const { return textToJs(db::controlPrompt(controls_)); }

  // { controlName, added, skipped, malformed, shared, otherPanel,
  // otherPanels: [text…], bytes } or { failure }.
  val apply(std::size_t index, val formulas) {
    if (!image_ || index >= controls_.size()) return failed(db::IMAGE_CLOSED);
    const db::Inserted done = db::applyInserts(*image_, controls_[index], textsFromJs(formulas));
    if (!done.failure.empty()) return failed(done.failure);
    return JsRecord()
        .text("controlName", done.controlName)
        .number("added", done.added)
        .number("skipped", done.skipped)
        .number("malformed", done.malformed)
        .number("shared", done.shared)
        .number("otherPanel", done.otherPanel)
        .texts("otherPanels", done.otherPanels)
        .value("bytes", bytesToJs(done.bytes))
        .toJs();
  }

  // { controlName, formulas: [text…], devices: [code, name, code, name, …] }
  // or { failure }: the devices in one flat list, as the core's merge takes
  // them.
  val read(std::size_t index) const {
    if (!image_ || index >= controls_.size()) return failed(db::IMAGE_CLOSED);
    const db::ControlContent content = db::readControl(*image_, controls_[index]);
    if (!content.failure.empty()) return failed(content.failure);
    std::vector<std::string_view> devices;
    devices.reserve(content.devices.size() * 2);
    for (const auto& [code, name] : content.devices) {
      devices.push_back(code);
      devices.push_back(name);
    }
    return JsRecord()
        .text("controlName", controls_[index].name)
        .texts("formulas", content.formulas)
        .texts("devices", devices)
        .toJs();
  }

 private:
  static val failed(std::string_view failure) { return JsRecord().text("failure", failure).toJs(); }
  std::unique_ptr<db::Image> image_;
  std::vector<db::Control> controls_;
  std::string failure_;
  bool damaged_ = false;
};

}  // namespace
}  // namespace vostrel

EMSCRIPTEN_BINDINGS(database) {
  using namespace vostrel;
  emscripten::class_<DbImage>("DbImage")
      .constructor<emscripten::val>()
      .function("failure", &DbImage::failure)
      .function("damaged", &DbImage::damaged)
      .function("controlCount", &DbImage::controlCount)
      .function("prompt", &DbImage::prompt)
      .function("apply", &DbImage::apply)
      .function("read", &DbImage::read);
  coreNames().push_back("DbImage");
}
