#include "shell/front/hand_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vostrel {
namespace {

TEST(HandOver, FilesGoOverWholeAndNothingElseDoes) {
  const std::vector<std::string> files{"/home/инженер/Объект «1».vostrel", "/srv/a\"b\\c.json"};
  EXPECT_EQ(handOverFiles(handOverText(files)), files);
  EXPECT_EQ(handOverFiles(handOverText({})), std::vector<std::string>{});
  const struct {
    const char* text;
    std::vector<std::string> files;
  } cases[] = {
      {"", {}},
      {"not json", {}},
      {R"({"path":"/a"})", {}},
      {R"("/a")", {}},
      {R"(["/a", 7, null, ["/b"], "", "/c"])", {"/a", "/c"}},
  };
  for (const auto& c : cases) EXPECT_EQ(handOverFiles(c.text), c.files) << c.text;
  EXPECT_TRUE(handOverFiles("[\"" + std::string(kHandOverLimit, 'a') + "\"]").empty()) << "too long";
}

// A start takes the data folder, hands its files to the first start, or is
// told the program runs already; a first start still starting or ending
// is waited for, a few times, and no longer.
TEST(HandOver, AStartTakesTheFolderHandsOverOrIsToldItIsHeld) {
  const struct {
    const char* what;
    std::vector<LockTry> locks;        // each attempt's, the last repeated
    std::vector<HandOver> handOvers;   // the same
    Claim claim;
    int pauses;
  } cases[] = {
      {"nobody holds the folder", {LockTry::taken}, {}, Claim::ours, 0},
      {"no lock can be had there", {LockTry::none}, {}, Claim::ours, 0},
      {"the first takes the files", {LockTry::held}, {HandOver::taken}, Claim::handedOver, 0},
      {"the first does not answer", {LockTry::held}, {HandOver::unanswered}, Claim::held, 0},
      {"the first is still starting", {LockTry::held}, {HandOver::nobody, HandOver::nobody, HandOver::taken},
       Claim::handedOver, 2},
      {"the first has just ended", {LockTry::held, LockTry::held, LockTry::taken}, {HandOver::nobody}, Claim::ours, 2},
      {"held, and nobody ever answers", {LockTry::held}, {HandOver::nobody}, Claim::held, 5},
  };
  for (const auto& c : cases) {
    std::size_t locks = 0, handOvers = 0;
    int pauses = 0;
    const auto at = [](const auto& list, std::size_t& i) { return list[std::min(i++, list.size() - 1)]; };
    const Claim claim = claimDataFolder([&] { return at(c.locks, locks); },
                                        [&] { return at(c.handOvers, handOvers); }, [&] { ++pauses; }, 5);
    EXPECT_EQ(claim, c.claim) << c.what;
    EXPECT_EQ(pauses, c.pauses) << c.what;
  }
}

}  // namespace
}  // namespace vostrel
