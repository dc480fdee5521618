#include "core/state/stored_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/stored_form.h"

namespace vostrel {
namespace {

// The program's own form of every kind of text a member may hold is read
// back by the quick reader as it was.
TEST(StoredScan, ReadsBackTheProgramsOwnForm) {
  const std::vector<std::string> texts = {
      "", "Датчик коридор 3эт", "quote \" backslash \\ slash /", "\b\f\n\r\t", std::string("\x00\x01\x1f\x7f", 4),
      "🔥 emoji", "<img src=x onerror=alert(1)>&amp;", "01203001010100=01203***05011E",
  };
  std::vector<Device> devices;
  for (const std::string& t : texts) devices.push_back(Device{{"id", "d1"}, {"name", t}, {"zone", t}});
  devices.push_back(Device{});
  const auto d = scanStoredDevices(devicesToStored(devices));
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(*d, devices);
  const auto f = scanStoredFormulas(formulasToStored(texts));
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(*f, texts);
}

// Texts of other forms: the quick reader takes some, leaves the rest to the
// general reader; either way a stored list reads as the general reader
// reads it.
TEST(StoredScan, ReadsAsTheGeneralReaderDoes) {
  struct Case {
    std::string text;
    bool quickDevices, quickFormulas;
  };
  const Case cases[] = {
      {"[]", true, true},
      {" \n[ ]\t", true, true},
      {R"( [ { "name" : "a" , "id" : "d1" } ] )", true, false},
      {R"([{"id":"d1","id":"d2","name":"x"}])", true, false},      // a repeated member
      {R"(["a\u0416\ud83d\udd25\/"])", false, true},
      {R"(["\u0000"])", false, true},
      {R"([{"zone":3}])", false, false},                            // a member not a text
      {R"([{"zone":null,"addr":true}])", false, false},
      {R"([1,"a"])", false, false},
      {R"([{"a":"b"},])", false, false},
      {R"([{"a":"b"}] x)", false, false},
      {"\xEF\xBB\xBF[]", false, false},                             // byte-order mark
      {R"(["\ud800"])", false, false},                              // lone surrogates
      {R"(["\udc00x"])", false, false},
      {R"(["\ud800\u0041"])", false, false},
      {"[\"\xFF\"]", false, false},                                 // not UTF-8
      {"[\"\xED\xA0\x80\"]", false, false},
      {"[\"a\nb\"]", false, false},                                 // a raw line break
      {R"(["\x"])", false, false},
      {R"(["\u12"])", false, false},
      {R"(["abc)", false, false},
      {"[", false, false},
      {"null", false, false},
      {"", false, false},
      {"{}", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanStoredDevices(c.text).has_value(), c.quickDevices) << c.text;
    EXPECT_EQ(scanStoredFormulas(c.text).has_value(), c.quickFormulas) << c.text;
    const auto d = readStoredDevices(c.text);
    const auto dg = readStoredDevicesGeneral(c.text);
    EXPECT_EQ(d.items, dg.items) << c.text;
    EXPECT_EQ(d.fault, dg.fault) << c.text;
    EXPECT_EQ(d.elements, dg.elements) << c.text;
    const auto f = readStoredFormulas(c.text);
    const auto fg = readStoredFormulasGeneral(c.text);
    EXPECT_EQ(f.items, fg.items) << c.text;
    EXPECT_EQ(f.fault, fg.fault) << c.text;
    EXPECT_EQ(f.elements, fg.elements) << c.text;
  }
}

}  // namespace
}  // namespace vostrel
