#include "core/exchange/dropped_file.h"

#include <gtest/gtest.h>

#include "tests/core/exchange/panel_file.h"

namespace vostrel {
namespace {

TEST(DroppedFile, IsTakenByWhatItHoldsNotByItsName) {
  using std::string_literals::operator""s;
  const struct {
    std::string bytes;
    DroppedKind kind;
  } cases[] = {
      {R"({"format":"vostrel-site","version":1})", DroppedKind::site},
      // Any object goes to the site reader, which tells what is wrong with it.
      {"\xEF\xBB\xBF  {\"format\":\"other\"}", DroppedKind::site},
      {R"([{"name":"x","ppkp":"01"}])", DroppedKind::deviceList},
      {"[]", DroppedKind::deviceList},
      {"SQLite format 3\0\x10\x00"s + std::string(100, '\0'), DroppedKind::database},
      {test::smallPanel(), DroppedKind::panelConfig},
      // A text holding a formula, as a panel's file holds them.
      {"garbage 01203001010100=0120300305011E more", DroppedKind::panelConfig},
      {"SQLite format 2", DroppedKind::stranger},
      {"", DroppedKind::stranger},
      {"\x89PNG\r\n\x1a\n"s + std::string(40, '\x01'), DroppedKind::stranger},
      {"\"just a text\"", DroppedKind::stranger},
      {"{\"format\": truncated", DroppedKind::stranger},
  };
  for (const auto& c : cases) EXPECT_EQ(droppedKind(c.bytes), c.kind) << c.bytes;
}

TEST(DroppedFile, ASpreadsheetIsKnownByItsName) {
  const struct {
    const char* name;
    std::string bytes;
    DroppedKind kind;
  } cases[] = {
      {"график.xlsx", "PK\x03\x04", DroppedKind::sheet},
      {"ГРАФИК.XLSX", "", DroppedKind::sheet},
      {"адреса.CSV", "Имя;ППКП;ШС;Адрес;Тип", DroppedKind::sheet},
      // A panel's codes in a CSV would read as a configuration by content.
      {"адреса.csv", "garbage 01203001010100=0120300305011E more", DroppedKind::sheet},
      {"адреса.txt", "[]", DroppedKind::deviceList},
      {"книга.xlsx.zip", "PK\x03\x04", DroppedKind::stranger},
      {"xlsx", "PK\x03\x04", DroppedKind::stranger},
  };
  for (const auto& c : cases) EXPECT_EQ(droppedKind(c.bytes, c.name), c.kind) << c.name;
}

}  // namespace
}  // namespace vostrel
