#include "core/state/prefs.h"

#include <gtest/gtest.h>

#include <climits>

namespace vostrel {
namespace {

TEST(Prefs, ThemeToggleAndButton) {
  struct Case {
    const char* attr;
    const char* next;
    const char* button;  // shown while `attr` is the theme
  };
  const Case cases[] = {
      {"dark", "light", "☀"},
      {"light", "dark", "🌙"},
      {"", "dark", "🌙"},       // no attribute: the light palette
      {"Dark", "dark", "🌙"},   // only "dark" itself is dark
      {"blue", "dark", "🌙"},
      {"dark ", "dark", "🌙"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    EXPECT_EQ(nextTheme(c.attr), c.next);
    EXPECT_EQ(themeButtonText(c.attr), c.button);
  }
}

TEST(Prefs, FontSizeAfterBump) {
  struct Case {
    const char* fs;
    int step;
    const char* want;
  };
  const Case cases[] = {
      {"15px", 1, "16px"},
      {"16px", -1, "15px"},
      {"22px", 1, "22px"},  // stays at the top
      {"13px", -1, "13px"},  // and at the bottom
      {"21px", 5, "22px"},
      {"", 1, "16px"},  // nothing set yet: from 15
      {"px", -1, "14px"},
      {"abc", 0, "15px"},
      {" 18px", 1, "19px"},
      {"16.9px", 1, "17px"},  // the whole part only
      {"0px", 1, "13px"},     // zero is a number, not "none"
      {"-40px", 1, "13px"},
      {"+20px", 1, "21px"},
      {"99999999999999999999999999px", -1, "22px"},  // no overflow
      {"12px", 0, "13px"},  // an out-of-range value comes back into range
      {"15px", INT_MAX, "22px"},
      {"15px", INT_MIN, "13px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.fs << "\" " << c.step);
    EXPECT_EQ(fontSizeAfterBump(c.fs, c.step), c.want);
  }
}

TEST(Prefs, ARefusedWriteIsToldWithTheReason) {
  EXPECT_EQ(prefNotSavedMessage("QuotaExceededError: квота исчерпана"),
            "Не удалось сохранить настройку: QuotaExceededError: квота исчерпана");
}

}  // namespace
}  // namespace vostrel
