// Reading a device list file from another machine: any text, and the library
// it gives holds together. Refused text changes nothing; taken records are
// appended with fresh identifiers, their members in the import's order and
// at their widths; the library before them stays as it was; and what the
// result exports reads back as the same records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/library/device_json.h"
#include "fuzz/require.h"

namespace {

using vostrel::Device;
using vostrel::Lists;

// A library as the program keeps one: records from the form and from a
// range (their members in different orders), a zone-wide address, a name
// with markup and Cyrillic; the sequence past the highest identifier.
Lists existing() {
  Lists now;
  now.devices.push_back(Device{{"name", "Датчик <b>&amp;"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                               {"addr", "001"}, {"type", "01"}, {"id", "d3"}});
  now.devices.push_back(Device{{"id", "d7"}, {"name", " оповещатель \"3\" "}, {"ppkp", "01"}, {"shs", "2"},
                               {"zone", "03"}, {"addr", "*"}, {"type", "05"}});
  now.formulas = {"01203001010100=01203***05011E"};
  now.seq = 8;
  return now;
}

bool codeChars(const std::string& s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '*' || c == '#')) return false;
  return true;
}

// The count in "Импортировано: {n}", before what the import adds of records
// passed over or of a file not in UTF-8 (" · …").
std::size_t importedCount(const std::string& toast) {
  const std::string_view t(toast), nothing(vostrel::NOTHING_IMPORTED), more(" · ");
  const auto endsWell = [&](std::string_view rest) { return rest.empty() || rest.substr(0, more.size()) == more; };
  if (t.substr(0, nothing.size()) == nothing) {
    require(endsWell(t.substr(nothing.size())));
    return 0;
  }
  const std::string_view prefix = "Импортировано: ";
  require(t.substr(0, prefix.size()) == prefix);
  const std::string_view tail = t.substr(prefix.size());
  const std::size_t end = std::min(tail.find_first_not_of("0123456789"), tail.size());
  require(end > 0 && endsWell(tail.substr(end)));
  return std::stoull(std::string(tail.substr(0, end)));
}

// Where the JSON text starts: after a byte-order mark and white space.
char firstSignificant(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t at = text.find_first_not_of(" \t\r\n");
  return at == std::string_view::npos ? '\0' : text[at];
}

void checkNewRecord(const Device& d, std::uint64_t number) {
  const auto& m = d.members();
  static const char* const order[] = {"id", "name", "ppkp", "shs", "zone", "addr", "type"};
  require(m.size() == 7);
  for (std::size_t i = 0; i < 7; ++i) require(m[i].first == order[i]);
  require(d.get("id") == "d" + std::to_string(number));
  require(codeChars(d.get("ppkp"), 2));
  require(codeChars(d.get("shs"), 1));
  require(codeChars(d.get("zone"), 2));
  require(d.get("addr") == "*" || codeChars(d.get("addr"), 3));
  require(codeChars(d.get("type"), 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Lists now = existing();
  const vostrel::Edit e = vostrel::importDevices(now, text);

  if (!e.next) {
    require(e.toast == "Не удалось прочитать файл");
    return 0;
  }
  require(firstSignificant(text) == '[');
  const Lists& next = *e.next;
  const std::size_t taken = importedCount(e.toast);
  require(next.formulas == now.formulas);
  require(next.devices.size() == now.devices.size() + taken);
  require(next.seq == now.seq + taken);
  for (std::size_t i = 0; i < now.devices.size(); ++i) require(next.devices[i] == now.devices[i]);
  for (std::size_t i = 0; i < taken; ++i) checkNewRecord(next.devices[now.devices.size() + i], now.seq + i);

  // The whole library written out and read into an empty one gives the same
  // records under new identifiers. A name whose text form is empty (a list
  // such as []) is taken in, but its record is written with an empty name,
  // which a file may not have, so it is not read back.
  const auto file = vostrel::exportDevices(next.devices);
  require(file.has_value());
  const vostrel::Edit again = vostrel::importDevices(Lists{}, *file);
  require(again.next.has_value());
  std::vector<const Device*> named;
  for (const Device& d : next.devices)
    if (!d.get("name").empty()) named.push_back(&d);
  const auto& back = again.next->devices;
  require(back.size() == named.size());
  for (std::size_t i = 0; i < back.size(); ++i)
    for (const char* key : {"name", "ppkp", "shs", "zone", "addr", "type"})
      require(back[i].get(key) == named[i]->get(key));
  return 0;
}
