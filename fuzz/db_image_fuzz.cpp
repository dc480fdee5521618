// Any bytes as a data.db: opening, the controls, reading the first control
// and writing formulas for it never crash, and what comes back holds
// together: a write either gives a file that opens again with the formulas
// counted, or only a message with the image as it was.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/exchange/db/control_db.h"
#include "fuzz/require.h"

namespace {

std::vector<std::uint8_t> imageBytes(const vostrel::db::Image& image) {
  sqlite3_int64 size = 0;
  unsigned char* data = sqlite3_serialize(image.handle(), "main", &size, 0);
  std::vector<std::uint8_t> bytes(data, data + (data ? size : 0));
  sqlite3_free(data);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vostrel::db;
  Opened opened = openImage(std::span(data, size));
  require(opened.image != nullptr ? opened.failure.empty() : !opened.failure.empty());
  if (!opened.image) return 0;
  Image& image = *opened.image;

  const Controls controls = listControls(image);
  require(controls.controls.empty() != controls.failure.empty());
  if (controls.controls.empty()) return 0;
  const Control& control = controls.controls.front();

  const ControlContent content = readControl(image, control);
  require(content.failure.empty() || (content.formulas.empty() && content.devices.empty()));

  // Two formulas, and one with a short term that is never written.
  const std::vector<std::string> formulas{"01203001010100=0120300205011E",
                                          "01203001010100+01203002010100=0120300205011E",
                                          "012030010100=0120300205011E"};
  const std::vector<std::uint8_t> before = imageBytes(image);
  const Inserted inserted = applyInserts(image, control, formulas);
  if (!inserted.failure.empty()) {
    require(inserted.bytes.empty() && inserted.added == 0 && inserted.skipped == 0 && inserted.malformed == 0 &&
            inserted.otherPanel == 0);
    require(imageBytes(image) == before);
    return 0;
  }
  require(inserted.malformed == 1);
  require(inserted.added + inserted.skipped + inserted.malformed + inserted.otherPanel == formulas.size());
  require(inserted.controlName == control.name);
  // The new file opens as a database of its own and passes the check.
  require(openImage(inserted.bytes).image != nullptr);
  return 0;
}
