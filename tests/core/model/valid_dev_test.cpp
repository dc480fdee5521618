#include "core/model/valid_dev.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

using Problems = std::vector<std::string>;

const char* const kName = "имя";
const char* const kPpkp = "ППКП 1\xE2\x80\x93" "2 цифры";  // en dash U+2013
const char* const kShs = "ШС 1 цифра";
const char* const kZone = "зона 1\xE2\x80\x93" "2 цифры";
const char* const kAddr = "адрес 1\xE2\x80\x93" "3 цифры или *";
const char* const kType = "тип";

// A good record with one member replaced.
Device with(const char* key, const char* value) {
  Device d{{"name", "Датчик"}, {"ppkp", "01"}, {"shs", "2"},
           {"zone", "03"},     {"addr", "001"}, {"type", "01"}};
  d.set(key, value);
  return d;
}

struct ValidCase {
  Device d;
  Problems want;
};

TEST(ValidDev, Cases) {
  const ValidCase cases[] = {
      {with("name", "Датчик"), {}},
      // Every member empty, or missing: all six, in the order the form lists its fields.
      {{{"name", ""}, {"ppkp", ""}, {"shs", ""}, {"zone", ""}, {"addr", ""}, {"type", ""}},
       {kName, kPpkp, kShs, kZone, kAddr, kType}},
      {Device{}, {kName, kPpkp, kShs, kZone, kAddr, kType}},
      // name: any non-empty text (the form trims before the check, not this).
      {with("name", " "), {}},
      // ppkp: 1 or 2 digits.
      {with("ppkp", "1"), {}},
      {with("ppkp", "123"), {kPpkp}},
      {with("ppkp", "1a"), {kPpkp}},
      {with("ppkp", "-1"), {kPpkp}},
      // shs: exactly 1 digit.
      {with("shs", "0"), {}},
      {with("shs", "12"), {kShs}},
      {with("shs", "*"), {kShs}},
      // zone: 1 or 2 digits; no wildcard here.
      {with("zone", "5"), {}},
      {with("zone", "003"), {kZone}},
      {with("zone", "**"), {kZone}},
      // addr: "*" or 1 to 3 digits.
      {with("addr", "*"), {}},
      {with("addr", "5"), {}},
      {with("addr", "254"), {}},
      {with("addr", "**"), {kAddr}},
      {with("addr", "1000"), {kAddr}},
      {with("addr", "1a"), {kAddr}},
      {with("addr", "00*"), {kAddr}},
      // type: exactly 2 digits, with or without a label.
      {with("type", "08"), {}},
      {with("type", "99"), {}},
      {with("type", "1"), {kType}},
      {with("type", "001"), {kType}},
      // "digit" means 0-9 only; a trailing line break is not ignored.
      {with("ppkp", "\xD9\xA1"), {kPpkp}},        // Arabic-Indic one
      {with("zone", "\xEF\xBC\x91"), {kZone}},     // full-width one
      {with("type", "01\n"), {kType}},
      {with("shs", " 2"), {kShs}},
      // Several at once keep the order.
      {{{"type", "x"}, {"addr", "**"}, {"ppkp", "01"}, {"shs", "2"}, {"zone", "3"}},
       {kName, kAddr, kType}},
  };
  for (const ValidCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.d.members()));
    EXPECT_EQ(validDev(c.d), c.want);
  }
}

}  // namespace
}  // namespace vostrel
