// Reading a device schedule from another machine's spreadsheet: any bytes as
// a CSV's file, and any text as the cells a reader hands over. A CSV's text
// is always UTF-8; the rows and their statuses hold together; "Добавить"
// appends exactly the rows marked "добавить", at their widths, with fresh
// identifiers, and leaves the library before them as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/library/sheet_file.h"
#include "core/library/sheet_import.h"
#include "core/model/device_code.h"
#include "core/state/json_text.h"
#include "fuzz/require.h"

namespace {

using vostrel::Device;
using vostrel::Lists;
using vostrel::SheetStatus;

bool codeChars(const std::string& s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const vostrel::SheetFile file = vostrel::sheetFile(bytes);
  require(file.format.has_value() == file.reason.empty());
  require(vostrel::isValidUtf8(vostrel::sheetText(bytes)));

  const vostrel::SheetRead read = vostrel::readSheet(bytes);
  if (!read.refusal.empty()) {
    require(read.rows.empty());
    return 0;
  }
  Lists now;
  now.devices.push_back(Device{
      {"id", "d3"}, {"name", "Был"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"}, {"addr", "001"}, {"type", "01"}});
  now.seq = 4;
  const std::vector<std::string> codes{vostrel::devCode(now.devices[0])};
  const vostrel::SheetPreview p = vostrel::previewSheet(read.rows, codes);
  require(p.statuses.size() == read.rows.size());
  require(p.add + p.inLibrary + p.repeats + p.bad == read.rows.size());
  std::size_t last = 0;
  for (std::size_t i = 0; i < read.rows.size(); ++i) {
    const auto& row = read.rows[i];
    require(row.number > last);
    last = row.number;
    require(row.device.has_value() == row.problems.empty());
    require((p.statuses[i].kind == SheetStatus::bad) == !row.device);
    if (p.statuses[i].kind == SheetStatus::repeat) require(p.statuses[i].repeatOf < row.number);
    if (row.device) require(vostrel::devCode(*row.device) == row.code);
  }

  const vostrel::Edit e = vostrel::importSheet(now, read.rows, codes);
  require(e.next.has_value() == (p.add > 0));
  if (!e.next) return 0;
  const auto& devices = e.next->devices;
  require(devices.size() == 1 + p.add);
  require(devices[0] == now.devices[0]);
  for (std::size_t i = 1; i < devices.size(); ++i) {
    const Device& d = devices[i];
    require(d.get("id") == "d" + std::to_string(3 + i));
    require(!d.get("name").empty());
    require(codeChars(d.get("ppkp"), 2) && codeChars(d.get("shs"), 1) && codeChars(d.get("zone"), 2));
    require(d.get("addr") == "*" || codeChars(d.get("addr"), 3));
    require(codeChars(d.get("type"), 2));
  }
  return 0;
}
