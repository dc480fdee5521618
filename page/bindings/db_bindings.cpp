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
#include "core/state/json_text.h"
#include "page/bindings/expose.h"
#include "page/bindings/file_bytes.h"

namespace vostrel {
namespace {

using emscripten::val;

val textToJs(const std::string& text) {
  std::string out;
  appendJsonString(out, text);
  return jsonTextToJs(out);
}

// A copy of bytes in WebAssembly memory, owned by JavaScript.
val bytesToJs(const std::vector<std::uint8_t>& bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

std::vector<std::string> textsFromJs(const val& list) {
  const std::size_t n = list["length"].as<std::size_t>();
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(list[i].as<std::string>());
  return out;
}

// An open image with its controls. `failure` (a message box text) is set
// when it could not be opened or has no control to choose; then it holds
// nothing.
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
  // Refused as it was opened (damaged, or too large), rather than found to
  // be no ControlConfig database or to have no control.
  bool damaged() const { return damaged_; }
  std::size_t controlCount() const { return controls_.size(); }
  val controlName(std::size_t i) const { return textToJs(i < controls_.size() ? controls_[i].name : std::string()); }
  val prompt() const { return textToJs(db::controlPrompt(controls_)); }

  // { controlName, added, skipped, malformed, bytes } or { failure }.
  val apply(std::size_t index, val formulas) {
    val out = val::object();
    if (!image_ || index >= controls_.size()) {
      out.set("failure", textToJs(noImage()));
      return out;
    }
    const db::Inserted done = db::applyInserts(*image_, controls_[index], textsFromJs(formulas));
    if (!done.failure.empty()) {
      out.set("failure", textToJs(done.failure));
      return out;
    }
    out.set("controlName", textToJs(done.controlName));
    out.set("added", done.added);
    out.set("skipped", done.skipped);
    out.set("malformed", done.malformed);
    out.set("bytes", bytesToJs(done.bytes));
    return out;
  }

  // { controlName, formulas: [text…], devices: [[uc, cc]…] } or { failure }.
  val read(std::size_t index) const {
    val out = val::object();
    if (!image_ || index >= controls_.size()) {
      out.set("failure", textToJs(noImage()));
      return out;
    }
    const db::ControlContent content = db::readControl(*image_, controls_[index]);
    if (!content.failure.empty()) {
      out.set("failure", textToJs(content.failure));
      return out;
    }
    out.set("controlName", textToJs(controls_[index].name));
    out.set("formulas", textsToJs(content.formulas));
    // [uc, cc, uc, cc, …]: one list for the core's merge.
    std::vector<std::string_view> devices;
    devices.reserve(content.devices.size() * 2);
    for (const auto& [uc, cc] : content.devices) {
      devices.push_back(uc);
      devices.push_back(cc);
    }
    out.set("devices", textsToJs(devices));
    return out;
  }

  // Closes the image at once rather than when the object is collected.
  void close() { image_.reset(); }

 private:
  static std::string noImage() { return "База уже закрыта."; }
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
      .function("controlName", &DbImage::controlName)
      .function("prompt", &DbImage::prompt)
      .function("apply", &DbImage::apply)
      .function("read", &DbImage::read)
      .function("close", &DbImage::close);
  coreNames().push_back("DbImage");
}
