#include "core/model/formula_term.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vostrel {
namespace {

struct TextCase {
  const char* text;
  const char* want;
};

// `text` is the value's text form as JavaScript's String(v) writes it.
TEST(Hex2, TextForms) {
  const TextCase cases[] = {
      // 6, 16 and 30 seconds, and what lies outside a byte.
      {"6", "06"},
      {"16", "10"},
      {"30", "1E"},
      {"255", "FF"},
      {"300", "FF"},
      {"1000", "FF"},
      {"-5", "00"},
      {"-1", "00"},
      {"abc", "00"},
      {"", "00"},
      {"7.9", "07"},
      {"10", "0A"},
      {"12abc", "0C"},
      // Leading white space as JavaScript skips it; U+200B is not white space.
      {" \t\n\r42", "2A"},
      {"\xC2\xA0\xE3\x80\x80"
       "9",
       "09"},  // U+00A0, U+3000
      {"\xEF\xBB\xBF"
       "15",
       "0F"},  // U+FEFF
      {"\xE2\x80\x8B"
       "5",
       "00"},  // U+200B
      // Sign: one, directly in front of the digits.
      {"+15", "0F"},
      {"+-1", "00"},
      {"- 5", "00"},
      {"-", "00"},
      {"-0", "00"},
      // Decimal only, digits 0-9 only.
      {"0x1F", "00"},
      {"1e+21", "01"},                     // String(1e21)
      {"\xEF\xBC\x91\xEF\xBC\x92", "00"},  // full-width "12"
      {"undefined", "00"},
      // Long numbers saturate instead of overflowing.
      {"99999999999999999999999999", "FF"},
      {"-99999999999999999999999999", "00"},
      {"18446744073709551617", "FF"},  // 2^64 + 1
      {"000000000000000000000000254", "FE"},
      {"256", "FF"},
      {"254.9", "FE"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    EXPECT_EQ(hex2(std::string_view(c.text)), c.want);
  }
}

TEST(Hex2, Numbers) {
  EXPECT_EQ(hex2(std::int64_t{0}), "00");
  EXPECT_EQ(hex2(std::int64_t{10}), "0A");
  EXPECT_EQ(hex2(std::int64_t{255}), "FF");
  EXPECT_EQ(hex2(std::int64_t{256}), "FF");
  EXPECT_EQ(hex2(std::int64_t{-1}), "00");
  EXPECT_EQ(hex2(std::numeric_limits<std::int64_t>::max()), "FF");
  EXPECT_EQ(hex2(std::numeric_limits<std::int64_t>::min()), "00");
}

TEST(TermPieces, ZoneAndAddress) {
  // Only exactly "*" is the wildcard; anything else goes through pad, which
  // keeps "*" characters but would make a lone "*" into "0*" / "00*".
  const TextCase zones[] = {
      {"*", "**"},  {"3", "03"},   {"03", "03"}, {"**", "**"},
      {" *", "0*"}, {"123", "23"}, {"", "00"},   {"#", "0#"},
  };
  for (const TextCase& c : zones) {
    SCOPED_TRACE(testing::Message() << "zone \"" << c.text << '"');
    EXPECT_EQ(zPart(c.text), c.want);
  }
  const TextCase addrs[] = {
      {"*", "***"},   {"5", "005"},    {"001", "001"}, {"**", "0**"},
      {"***", "***"}, {"1000", "000"}, {"7.5", "075"}, {"", "000"},
  };
  for (const TextCase& c : addrs) {
    SCOPED_TRACE(testing::Message() << "addr \"" << c.text << '"');
    EXPECT_EQ(aPart(c.text), c.want);
  }
}

TEST(TermPieces, MkTerm) {
  EXPECT_EQ(TRIGGER_SUFFIX, "0100");
  // A sounder group for zone 3 on loop 2 of panel 1.
  EXPECT_EQ(mkTerm("01", "2", "03", "*", "05", TRIGGER_SUFFIX), "01203***050100");
  // Short pieces are padded, a zone wildcard, the suffix taken as it is.
  EXPECT_EQ(mkTerm("1", "2", "3", "1", "1", "01" + hex2(std::int64_t{30})), "0120300101011E");
  EXPECT_EQ(mkTerm("1", "2", "*", "*", "5", "0100"), "012*****050100");
  EXPECT_EQ(mkTerm("101", "12", "3", "1000", "8", "0000"),
            "0120300008"
            "0000");
}

}  // namespace
}  // namespace vostrel
