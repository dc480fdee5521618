// The question for a control and the reading of its answer.
#include <gtest/gtest.h>

#include "core/exchange/control_choice.h"
#include "core/exchange/db/control_db.h"

namespace vostrel::db {
namespace {

TEST(DbControlChoice, PromptNumbersTheNamesInOrder) {
  // The two identifiers differ in type, and neither appears in the prompt; markup in a name must
  // come through unescaped.
  const std::vector<Control> controls{{std::int64_t{1}, "Корпус А"}, {std::string("x"), "<b>Б & В</b>"}};
  EXPECT_EQ(controlPrompt(controls),
            "В базе несколько приборов — какой?\n\n1) Корпус А\n2) <b>Б & В</b>\n\nНомер:");
}

// A database of many controls lists the first 50; the number of any is
// typed. 50 are listed whole, 51 with one more told.
TEST(DbControlChoice, ALongListShowsItsStartAndTellsTheRest) {
  const auto many = [](std::size_t n) {
    std::vector<Control> controls;
    for (std::size_t i = 1; i <= n; ++i) controls.push_back({static_cast<std::int64_t>(i), "П" + std::to_string(i)});
    return controls;
  };
  EXPECT_TRUE(controlPrompt(many(50)).ends_with("\n50) П50\n\nНомер:"));
  EXPECT_TRUE(controlPrompt(many(51)).ends_with("\n50) П50\n… и ещё 1 (номера 51–51)\n\nНомер:"));
  const std::string prompt = controlPrompt(many(100000));
  EXPECT_TRUE(prompt.ends_with("\n50) П50\n… и ещё 99950 (номера 51–100000)\n\nНомер:")) << prompt.substr(prompt.size() - 80);
  EXPECT_EQ(std::count(prompt.begin(), prompt.end(), '\n'), 2 + 50 + 2);
  EXPECT_EQ(vostrel::pickControl("100000", 100000), 99999u);
}

TEST(DbControlChoice, AnswersReadAsANumberFromTheirStart) {
  struct Case {
    const char* answer;
    // Zero-based index into the controls, empty when the answer picks none.
    std::optional<std::size_t> place;
  };
  const Case cases[] = {
      {"1", 0},    {" 2", 1},   {"2abc", 1},    {"+2", 1},
      {"\t3 ", 2}, {"3.9", 2},  {"\u00a02", 1}, {"0", {}},
      {"", {}},    {"abc", {}}, {"4", {}},      {"-1", {}},
      {"- 2", {}}, {"++2", {}}, {"a2", {}},     {"99999999999999999999999", {}},
      {"-0", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(vostrel::pickControl(c.answer, 3), c.place) << '"' << c.answer << '"';
  EXPECT_EQ(vostrel::WRONG_NUMBER, "Неверный номер.");
}

TEST(DbControlChoice, NoPlaceAmongNoControls) {
  EXPECT_EQ(vostrel::pickControl("1", 0), std::nullopt);
  // The count itself is still a valid answer, as the last index.
  EXPECT_EQ(vostrel::pickControl("1000000", 1000000), 999999u);
}

}  // namespace
}  // namespace vostrel::db
