#include "core/state/stored_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/state/stored_form.h"
#include "core/state/working_copy.h"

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

// The working-copy file: its own form is read by the quick reader, with
// any text in it; every other form goes to the general reader, and the file
// reads the same either way.
TEST(StoredScan, ReadsTheWorkingCopyFileAsTheGeneralReaderDoes) {
  const std::map<std::string, std::string> texts{
      {"dahua_devices_v1", R"([{"name":"Дым \"холл\" 🔥","id":"d1"}])"},
      {"dahua_formulas_v1", std::string("[\"a\\tb\"]\x01", 9)},
      {"k", ""}};
  const std::string own = workingCopyFileText(texts);
  EXPECT_EQ(scanWorkingCopyFile(own, "vostrel-working-copy"), texts);
  EXPECT_EQ(readWorkingCopyFile(own).texts, texts);
  struct Case {
    std::string text;
    bool quick;
    std::map<std::string, std::string> texts;  // as the file reads
  };
  const Case cases[] = {
      {R"({"format":"vostrel-working-copy","version":1,"texts":{}})", true, {}},
      {" { \"format\" : \"vostrel-working-copy\" ,\n\"version\":1 , \"texts\" : { \"a\" : \"1\" } } \n", true, {{"a", "1"}}},
      {R"({"version":1,"format":"vostrel-working-copy","texts":{"a":"1"}})", false, {{"a", "1"}}},
      {R"({"format":"vostrel-working-copy","version":2,"texts":{"a":"1"}})", false, {{"a", "1"}}},
      {R"({"format":"vostrel-working-copy","version":10,"texts":{"a":"1"}})", false, {{"a", "1"}}},
      {R"({"format":"vostrel-working-copy","version":1,"texts":{"a":"1","b":2}})", false, {{"a", "1"}}},
      {R"({"format":"vostrel-working-copy","version":1,"texts":{"a":"1","a":"2"}})", false, {{"a", "2"}}},
      {R"({"format":"vostrel-working-copy","version":1,"texts":{"a":"\u00e9"}})", true, {{"a", "é"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanWorkingCopyFile(c.text, "vostrel-working-copy").has_value(), c.quick) << c.text;
    const WorkingCopyFile read = readWorkingCopyFile(c.text);
    EXPECT_TRUE(read.readable) << c.text;
    EXPECT_EQ(read.texts, c.texts) << c.text;
  }
  for (const char* bad : {R"({"format":"vostrel-site","version":1,"texts":{}})",
                          R"({"format":"vostrel-working-copy","version":1,"texts":{"a":"1"}} x)",
                          "{\"format\":\"vostrel-working-copy\",\"version\":1,\"texts\":{\"a\":\"\xff\"}}"}) {
    EXPECT_FALSE(scanWorkingCopyFile(bad, "vostrel-working-copy")) << bad;
    EXPECT_FALSE(readWorkingCopyFile(bad).readable) << bad;
  }
}

}  // namespace
}  // namespace vostrel
