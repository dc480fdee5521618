#include "core/model/parse_formula.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace vostrel {
namespace {

struct ParseCase {
  const char* f;
  std::optional<ParsedFormula> want;
};

TEST(ParseFormula, Cases) {
  using P = ParsedFormula;
  const ParseCase cases[] = {
      // No "=": nothing to read.
      {"", std::nullopt},
      {"01203001010100x01203002020100", std::nullopt},
      {"=", P{}},
      // Two detectors of zone 3 on loop 2 starting a sounder after 30 s.
      {"01203001010100x01203002020100=0120300305011E",
       P{{{"+", "0120300101", "0100"}, {"x", "0120300202", "0100"}},
         {{"+", "0120300305", "011E"}}}},
      // "X" is read as "x".
      {"01203001010100X01203002020100=01203003050100",
       P{{{"+", "0120300101", "0100"}, {"x", "0120300202", "0100"}},
         {{"+", "0120300305", "0100"}}}},
      // An operator parted from its term by a space is lost.
      {"01203001010100 x 01203002020100=01203003050100",
       P{{{"+", "0120300101", "0100"}, {"+", "0120300202", "0100"}},
         {{"+", "0120300305", "0100"}}}},
      // Lower-case hexadecimal is no delay byte: the action side is empty.
      {"01203001010100=0120300305011e", P{{{"+", "0120300101", "0100"}}, {}}},
      // A run of 28 reads as two terms; the operator before the first term of
      // a side is kept as read.
      {"x0120300101010001203002020100=+01203003050100",
       P{{{"x", "0120300101", "0100"}, {"+", "0120300202", "0100"}},
         {{"+", "0120300305", "0100"}}}},
      // What is left of a longer run is passed over, without eating the
      // operator that follows it; of two operators the nearer one counts.
      {"0120300101010099x01203002020100+X01203003020100=",
       P{{{"+", "0120300101", "0100"}, {"x", "0120300202", "0100"}, {"x", "0120300302", "0100"}},
         {}}},
      // The first "=" splits; a later one is an ordinary character.
      {"01203001010100=01203003050100=x01203004050000",
       P{{{"+", "0120300101", "0100"}},
         {{"+", "0120300305", "0100"}, {"x", "0120300405", "0000"}}}},
      // Wildcards and "#" are code characters; letters only in the delay byte.
      {"012*****010100=##203***0501FF0120300101A100",
       P{{{"+", "012*****01", "0100"}}, {{"+", "##203***05", "01FF"}}}},
      // A run too short for a term, and text around the formula.
      {"Формула: 0120300101010=01203003050100;", P{{}, {{"+", "0120300305", "0100"}}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.f);
    EXPECT_EQ(parseFormula(c.f), c.want);
  }
}

// The reading of one side is a global search with ([+xX]?)(T): checked
// against that regular expression on many random texts.
TEST(ParseFormula, AgreesWithRegexOnRandomText) {
  const std::regex term("([+xX]?)([0-9*#]{12}[0-9*#A-F]{2})");
  std::mt19937 rng(20240611);
  auto pick = [&](std::string_view from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::size_t termsSeen = 0;
  for (int round = 0; round < 3000; ++round) {
    // Runs of code characters around the length of a term, with the odd
    // letter in them, between operators, "=", spaces and other characters.
    std::string f;
    for (int parts = number(0, 5); parts > 0; --parts) {
      for (int len = number(0, 32); len > 0; --len)
        f += number(0, 19) == 0 ? pick("ABFaex #*") : pick("0123456789");
      for (int len = number(0, 2); len > 0; --len) f += pick("+xX= a");
    }
    SCOPED_TRACE(f);

    const std::optional<ParsedFormula> got = parseFormula(f);
    const std::size_t eq = f.find('=');
    ASSERT_EQ(got.has_value(), eq != std::string::npos);
    if (!got) continue;
    auto readSide = [&](const std::string& side) {
      std::vector<Term> terms;
      for (auto it = std::sregex_iterator(side.begin(), side.end(), term);
           it != std::sregex_iterator(); ++it) {
        const std::string op = (*it)[1].str();
        const std::string t = (*it)[2].str();
        terms.push_back({op == "x" || op == "X" ? "x" : "+", t.substr(0, 10), t.substr(10)});
      }
      return terms;
    };
    EXPECT_EQ(got->L, readSide(f.substr(0, eq)));
    EXPECT_EQ(got->R, readSide(f.substr(eq + 1)));
    termsSeen += got->L.size() + got->R.size();
  }
  // The texts must hold terms for the comparison to mean anything.
  EXPECT_GT(termsSeen, 1000u);
}

}  // namespace
}  // namespace vostrel
