#include "core/state/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vostrel {
namespace {

// The stored forms must not change by a byte: the quick writer gives what
// the JSON library gives, for every kind of text a name may hold.
TEST(JsonText, WritesWhatTheJsonLibraryWrites) {
  const std::string cases[] = {
      "",
      "Датчик коридор 3эт",
      "quote \" backslash \\ slash /",
      "\b\f\n\r\t",
      std::string("\x00\x01\x1f\x7f", 4),
      "🔥 emoji and ∗",
      "<img src=x onerror=alert(1)>&amp;",
      "\xFF bad",                // not UTF-8
      "\xED\xA0\x80",            // an encoded surrogate
      "\xC0\xAF",                // overlong
      "\xE2\x82",                // cut short
      "ok \xF4\x90\x80\x80 past U+10FFFF",
  };
  for (const std::string& s : cases) {
    std::string quick;
    appendJsonString(quick, s);
    EXPECT_EQ(quick, nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << s;
  }
  EXPECT_TRUE(isValidUtf8("Ж🔥"));
  EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
}

}  // namespace
}  // namespace vostrel
