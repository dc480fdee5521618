#include "core/model/pad.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

// `text` is the value's text form as JavaScript's String(v) writes it.
struct PadCase {
  const char* text;
  std::size_t n;
  const char* want;
};

TEST(Pad, Cases) {
  const PadCase cases[] = {
      // Too long, negative, and the values the form and files give.
      {"1000", 3, "000"},
      {"12345", 2, "45"},
      {"-1", 2, "01"},
      {"7.5", 2, "75"},
      {"12a", 2, "12"},
      {"", 3, "000"},
      {"undefined", 3, "000"},  // a missing value
      {"*", 3, "00*"},
      {"**", 2, "**"},
      {"", 1, "0"},
      // Already at width, short, wildcard characters kept.
      {"01", 2, "01"},
      {"5", 3, "005"},
      {"#1", 3, "0#1"},
      {"*#", 1, "#"},
      {" 3 ", 2, "03"},
      {"null", 2, "00"},
      {"1e+21", 3, "121"},  // String(1e21)
      // Only 0-9 are digits: full-width and Arabic-Indic digits are removed.
      {"\xEF\xBC\x91\xEF\xBC\x92", 2, "00"},  // "１２"
      {"\xD9\xA3", 1, "0"},                   // "٣"
      {"тип 7", 2, "07"},
      {"123", 0, ""},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" to " << c.n);
    EXPECT_EQ(pad(c.text, c.n), c.want);
  }
}

}  // namespace
}  // namespace vostrel
