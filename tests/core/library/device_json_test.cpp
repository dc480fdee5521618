#include "core/library/device_json.h"

#include <gtest/gtest.h>

#include "core/library/device_file_text.h"
#include "core/library/js_text_form.h"

namespace vostrel {
namespace {

TEST(DeviceJson, ExportIsIndentedKeepsLettersAndMemberOrder) {
  // An empty library gives an empty optional rather than "[]", so a caller has to test the result
  // before dereferencing it.
  EXPECT_FALSE(exportDevices({}));
  const std::vector<Device> lib = {
      Device{{"name", "Датчик \"A\""}, {"ppkp", "01"}, {"id", "d1"}},
      Device{{"ppkp", "01"}, {"name", "b"}},
  };
  EXPECT_EQ(*exportDevices(lib),
            "[\n  {\n    \"name\": \"Датчик \\\"A\\\"\",\n    \"ppkp\": \"01\",\n    \"id\": \"d1\"\n  },\n"
            "  {\n    \"ppkp\": \"01\",\n    \"name\": \"b\"\n  }\n]");
}

TEST(DeviceJson, ImportTakesUsableRecordsPaddedWithNewIdentifiers) {
  Lists now;
  now.devices = {Device{{"id", "d1"}}};
  now.seq = 2;
  const Edit e = importDevices(now, R"([
    {"id":"d9","name":" Датчик ","ppkp":"1","shs":"2","zone":"3","addr":"4","type":"1"},
    {"name":"wild","ppkp":0,"addr":"*","type":5},
    {"name":"long","ppkp":"123","type":"08","addr":7.5},
    {"name":"nullppkp","ppkp":null,"type":"01"},
    {"name":"noppkp","type":"01"},
    {"name":"","ppkp":"01","type":"01"},
    {"name":"t0","ppkp":"01","type":0},
    {"name":"tempty","ppkp":"01","type":""},
    {"name":0,"ppkp":"01","type":"01"},
    [1,2], 5, "x", null,
    {"name":["a",null,["b"]],"ppkp":true,"type":1e21,"zone":{"z":1}}
  ])");
  ASSERT_TRUE(e.next);
  EXPECT_EQ(e.toast, "Импортировано: 4 · пропущено записей: 10 (нужны name, ppkp и type)");
  const auto& d = e.next->devices;
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[1], (Device{{"id", "d2"}, {"name", " Датчик "}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "03"},
                          {"addr", "004"}, {"type", "01"}}));
  EXPECT_EQ(d[2], (Device{{"id", "d3"}, {"name", "wild"}, {"ppkp", "00"}, {"shs", "0"}, {"zone", "00"},
                          {"addr", "*"}, {"type", "05"}}));
  EXPECT_EQ(d[3].get("ppkp"), "23");
  EXPECT_EQ(d[3].get("addr"), "075");
  EXPECT_EQ(d[4].get("name"), "a,,b");
  EXPECT_EQ(d[4].get("ppkp"), "00") << "String(true) has no digit";
  EXPECT_EQ(d[4].get("type"), "21") << "1e21 is written 1e+21";
  EXPECT_EQ(e.next->seq, 6u);
}

// What the import tells: how many records it took, how many it passed over
// and why, and that a file not in UTF-8 had letters it could not read.
TEST(DeviceJson, TheCountSaysWhatWasPassedOverAndWhy) {
  const std::string rec = R"({"name":"Дым","ppkp":"01","type":"01"})";
  const std::string bad = R"({"name":"Дым","type":"01"})";
  const std::string cp1251 = "[{\"name\":\"\xC4\xFB\xEC\",\"ppkp\":\"01\",\"type\":\"01\"}]";
  const std::string NOT_UTF8 = " · файл не в кодировке UTF-8: буквы, записанные иначе, показаны знаком «\uFFFD»";
  const struct {
    std::string file, toast;
  } rows[] = {
      {"[" + rec + "]", "Импортировано: 1"},
      {"[" + rec + "," + bad + "]", "Импортировано: 1 · пропущено записей: 1 (нужны name, ppkp и type)"},
      {"[" + bad + "," + bad + "]", std::string(NOTHING_IMPORTED)},
      {"[]", std::string(NOTHING_IMPORTED)},
      {cp1251, "Импортировано: 1" + NOT_UTF8},
      {"[\"\xFF\"]", std::string(NOTHING_IMPORTED) + NOT_UTF8},
  };
  for (const auto& row : rows) EXPECT_EQ(importDevices(Lists{}, row.file).toast, row.toast) << row.file;
}

TEST(DeviceJson, UnreadableFilesChangeNothing) {
  for (const char* bad : {"", "not json", "{\"name\":\"x\"}", "5", "\"[]\"", "[1,", "\xEF\xBB\xBF", "null"}) {
    const Edit e = importDevices(Lists{}, bad);
    EXPECT_FALSE(e.next) << bad;
    EXPECT_EQ(e.toast, "Не удалось прочитать файл") << bad;
  }
  const Edit empty = importDevices(Lists{}, "[]");
  ASSERT_TRUE(empty.next) << "an array without usable records is still one undo step";
  EXPECT_EQ(empty.toast, "Импортировано: 0 — в файле нет записей устройств: нужны name, ppkp и type");
}

TEST(DeviceJson, DeepNestingAndAByteOrderMarkAreRead) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(importDevices(Lists{}, deep).toast, NOTHING_IMPORTED);
  const std::string deepName =
      R"([{"ppkp":"1","type":"1","name":)" + std::string(100000, '[') + "7" + std::string(100000, ']') + "}]";
  const Edit e = importDevices(Lists{}, deepName);
  ASSERT_TRUE(e.next);
  EXPECT_EQ(e.next->devices.at(0).get("name"), "7");
  EXPECT_EQ(importDevices(Lists{}, "\xEF\xBB\xBF[]").toast, NOTHING_IMPORTED);
}

// Pins where the notation changes: 1e20 is written out but 1e21 gets an exponent, and 0.000001 is
// written out but 1.5e-7 is not. Negative zero loses its sign.
TEST(JsTextForm, NumbersAsJavaScriptWritesThem) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {{5, "5"},         {7.5, "7.5"},          {-1, "-1"},         {0.1, "0.1"},
               {1e21, "1e+21"},  {1e20, "100000000000000000000"},          {1.5e-7, "1.5e-7"},
               {0.000001, "0.000001"}, {123456789012345680000.0, "123456789012345680000"},
               {-0.0, "0"},      {1.0 / 3, "0.3333333333333333"}};
  for (const Case& c : cases) EXPECT_EQ(jsNumberText(c.x), c.text);
  using Json = nlohmann::ordered_json;
  EXPECT_EQ(jsTextForm(Json::parse("100.0")), "100");
  // This integer fits in 64 unsigned bits, but JavaScript holds it as a double, so digits after
  // the seventeenth come out as zeros.
  EXPECT_EQ(jsTextForm(Json::parse("12345678901234567890")), "12345678901234567000");
  EXPECT_EQ(jsTextForm(Json::parse("{}")), "[object Object]");
  EXPECT_TRUE(jsTruthy(Json::parse("[]")));
  EXPECT_FALSE(jsTruthy(Json::parse("-0.0")));
}

}  // namespace
}  // namespace vostrel

namespace vostrel {
namespace {

TEST(DeviceFileText, DecodesAsTheWebViewDecodesAFile) {
  // An invalid lead byte or broken sequence gives one U+FFFD, and decoding resumes at the first
  // byte that could not continue it. After "Д", the bytes D0, FF and 80 therefore give three.
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xEF\xBB\xBF[]", "[]"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF[]", "\xEF\xBB\xBF[]"},  // only one mark is dropped
      {"\xD0\x94\xD0\xFF\x80", "Д\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE2\x82", "\xEF\xBF\xBD"},          // cut short at the end: one replacement
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // an encoded surrogate
      {"\xF0\x9F\x94\xA5", "\xF0\x9F\x94\xA5"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
  };
  for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.text);
}

TEST(DeviceFileText, WhatJavaScriptReadsTheCoreReadsAlike) {
  // Returns the single imported device. Otherwise it returns a record holding the toast under
  // "refused", so get() on the expected member reads "" and the comparison fails without touching
  // an empty next.
  auto one = [](const std::string& file) {
    const Edit e = importDevices(Lists{}, file);
    return e.next && e.next->devices.size() == 1 ? e.next->devices[0] : Device{{"refused", e.toast}};
  };
  // 1e400 overflows to Infinity, whose text has no digits, so padding yields "00". As a type it is
  // still truthy, which keeps the record in the next case.
  EXPECT_EQ(one(R"([{"name":"Большое","ppkp":1e400,"type":"01"}])").get("ppkp"), "00");
  EXPECT_EQ(one(R"([{"name":"a","ppkp":-1e400,"type":1E999}])").get("type"), "00");
  EXPECT_EQ(one(R"([{"name":"x\ud800y","ppkp":"1","type":"1"}])").get("name"), "x\xEF\xBF\xBDy");
  EXPECT_EQ(one(R"([{"name":"\udc00\ud83d\udd25","ppkp":"1","type":"1"}])").get("name"), "\xEF\xBF\xBD\xF0\x9F\x94\xA5");
  EXPECT_EQ(one(R"([{"name":"\\ud800 \"1e400\"","ppkp":"1","type":"1"}])").get("name"), R"(\ud800 "1e400")")
      << "escapes and numbers inside texts stay as they are";
  EXPECT_EQ(one("[{\"name\":\"Дат\xD0\xFF\x80чик\",\"ppkp\":\"1\",\"type\":\"1\"}]").get("name"),
            "Дат\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDчик");
  // The explicit length 4 keeps the NUL and the "x" behind it; without it the string would end at
  // "[]" and be accepted. "[1e400" shows that tolerating huge numbers does not hide a missing
  // bracket.
  for (const std::string& refused : {std::string("\xEF\xBB\xBF\xEF\xBB\xBF[]"), std::string("[]\0x", 4),
                                     std::string("[1e400"), std::string("[-]"), std::string("[01]")}) {
    EXPECT_EQ(importDevices(Lists{}, refused).toast, "Не удалось прочитать файл") << refused;
  }
}

}  // namespace
}  // namespace vostrel
