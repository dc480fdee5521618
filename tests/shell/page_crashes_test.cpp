#include "shell/front/page_crashes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "shell/front/commands.h"
#include "tests/shell/front_fakes.h"

namespace vostrel {
namespace {

using test::contentOf;
using test::NoOpener;
using test::QuietWindow;

using std::chrono::milliseconds;
using std::chrono::seconds;

// Crashes at the given times (from an arbitrary start): what the last one answers.
CrashAnswer afterCrashesAt(const std::vector<milliseconds>& times) {
  PageCrashes crashes;
  const CrashClock::time_point start{};
  CrashAnswer last = CrashAnswer::reload;
  for (milliseconds t : times) last = pageCrashed(crashes, start + t);
  return last;
}

TEST(PageCrashes, TheThirdCrashWithinAMinuteGivesUp) {
  const struct {
    std::vector<milliseconds> times;
    CrashAnswer answer;
  } cases[] = {
      {{milliseconds(0)}, CrashAnswer::reload},
      {{milliseconds(0), milliseconds(1)}, CrashAnswer::reload},
      {{milliseconds(0), milliseconds(1), milliseconds(2)}, CrashAnswer::giveUp},
      {{seconds(0), seconds(30), milliseconds(59999)}, CrashAnswer::giveUp},
      // The first has left the minute when the third comes.
      {{seconds(0), seconds(30), seconds(60)}, CrashAnswer::reload},
      {{seconds(0), seconds(61), seconds(62)}, CrashAnswer::reload},
      {{seconds(0), seconds(61), seconds(62), seconds(63)}, CrashAnswer::giveUp},
      // Crashes spread out never add up.
      {{seconds(0), seconds(40), seconds(80), seconds(120), seconds(160)}, CrashAnswer::reload},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (milliseconds t : c.times) shown += std::to_string(t.count()) + " ";
    EXPECT_EQ(afterCrashesAt(c.times), c.answer) << "crashes at " << shown;
  }
}

TEST(PageCrashes, TheCloseAsksOnlyAPageThatIsThere) {
  PageCrashes crashes;
  EXPECT_TRUE(closeAsksPage(crashes, /*unsaved=*/true, /*closing=*/false));
  EXPECT_FALSE(closeAsksPage(crashes, false, false));
  EXPECT_FALSE(closeAsksPage(crashes, true, true));
  pageCrashed(crashes, CrashClock::time_point{});
  EXPECT_FALSE(closeAsksPage(crashes, true, false)) << "a dead page is not asked";
  EXPECT_TRUE(pageStarted(crashes)) << "the page loaded again follows a crash";
  EXPECT_TRUE(closeAsksPage(crashes, true, false)) << "the page loaded again is asked";
  EXPECT_FALSE(pageStarted(crashes)) << "told once";
}

using PlainWindow = QuietWindow;

TEST(PageCrashes, ThePageLearnsAtItsStartWhetherItFollowsACrash) {
  PlainWindow window;
  Front front(window);
  NoOpener opener;
  const auto started = [&] {
    return nlohmann::json::parse(handleMessage(R"({"id":1,"cmd":"window.page_started"})", opener, front));
  };
  EXPECT_EQ(started()["value"], false);
  pageCrashed(front.pageCrashes, CrashClock::now());
  EXPECT_EQ(started()["value"], true);
  EXPECT_EQ(started()["value"], false);
  EXPECT_FALSE(front.pageCrashes.pageDown);
}

}  // namespace
}  // namespace vostrel
