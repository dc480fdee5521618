#include "core/model/trim.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

struct TrimCase {
  const char* text;
  const char* want;
};

TEST(Trim, LikeJavaScript) {
  const TrimCase cases[] = {
      {"", ""},
      {"abc", "abc"},
      {" \t\n\v\f\r abc \r\n", "abc"},
      {"  a  b  ", "a  b"},
      {" \t ", ""},
      {"Датчик", "Датчик"},
      // Non-ASCII white space that JavaScript removes.
      {"\xC2\xA0x\xC2\xA0", "x"},              // U+00A0
      {"\xEF\xBB\xBFx\xEF\xBB\xBF", "x"},      // U+FEFF
      {"\xE1\x9A\x80x", "x"},                  // U+1680
      {"\xE2\x80\x80x\xE2\x80\x8A", "x"},      // U+2000, U+200A
      {"\xE2\x80\xA8x\xE2\x80\xA9", "x"},      // U+2028, U+2029
      {"\xE2\x80\xAFx\xE2\x81\x9F", "x"},      // U+202F, U+205F
      {"\xE3\x80\x80x\xE3\x80\x80", "x"},      // U+3000
      {"\xE3\x80\x80 \xC2\xA0", ""},
      // Not removed by JavaScript either.
      {"\xC2\x85x", "\xC2\x85x"},              // U+0085
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},      // U+200B
      {"\xE1\xA0\x8Ex", "\xE1\xA0\x8Ex"},      // U+180E
      {"x\xE2\x80\x8B", "x\xE2\x80\x8B"},
      // A byte that is not UTF-8 stops the trimming.
      {" \xFF ", "\xFF"},
      {"\xA0x", "\xA0x"},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(trim(c.text), c.want);
  }
}

}  // namespace
}  // namespace vostrel
