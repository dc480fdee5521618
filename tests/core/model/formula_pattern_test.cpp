#include "core/model/formula_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

namespace vostrel {
namespace {

using Strings = std::vector<std::string>;

struct FindCase {
  std::string text;
  Strings want;
};

const std::string A = "01203001010100";  // terms
const std::string B = "01203002020100";
const std::string C = "01203003050100";
const std::string D = "0120300405011E";

TEST(FindFormulas, Cases) {
  const FindCase cases[] = {
      // A term one character short, text around a formula, a longer run of
      // code characters in front.
      {A + "=0120300305010", {}},
      {"xx" + A + "=" + C + "yy", {A + "=" + C}},
      {"00" + A + "=" + C, {A + "=" + C}},
      {A + "=" + C + " " + B + "=" + D, {A + "=" + C, B + "=" + D}},
      {A + "=" + C + "+" + D, {A + "=" + C + "+" + D}},
      // Taken unchanged, "X" included; every pair on both sides.
      {A + "X" + B + "+" + D + "=" + C + "x" + D + "X" + A,
       {A + "X" + B + "+" + D + "=" + C + "x" + D + "X" + A}},
      {"012*****010100=012*****05000A", {"012*****010100=012*****05000A"}},
      // Nothing else may stand inside: spaces, lower-case hex, two operators.
      {A + " =" + C, {}},
      {A + "= " + C, {}},
      {A + "=0120300305011e", {}},
      {A + "+x" + B + "=" + C, {B + "=" + C}},
      // A side ends where no operator and term follow; the rest is left.
      {A + "=" + C + "+", {A + "=" + C}},
      {A + "=" + C + "+0120300", {A + "=" + C}},
      {A + "=" + C + "99", {A + "=" + C}},
      {A + "=" + C + "=" + D, {A + "=" + C}},
      // The search goes on right after a match, even inside the same run.
      {A + "=" + C + B + "=" + D, {A + "=" + C, B + "=" + D}},
      {A + "=" + C + "9" + B + "=" + D, {A + "=" + C, B + "=" + D}},
      // A trigger chain that breaks: the match starts later, in the run
      // where a whole formula can be read (14 characters before its "=").
      {A + "x9" + B + "=" + C, {B + "=" + C}},
      {A + "x" + B + "x=" + C, {}},
      {A + "x" + B + " " + A + "+" + B + "=" + C, {A + "+" + B + "=" + C}},
      // Letters only in the delay byte.
      {"0120300101A100=" + C, {}},
      {"01203001010AB0=" + C, {}},
      {"012030010101AB=" + C, {"012030010101AB=" + C}},
      // Non-ASCII text around and between.
      {"Связь: " + A + "=" + C + "; ещё: " + B + "=" + D + ".", {A + "=" + C, B + "=" + D}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(findFormulas(c.text), c.want);
  }
}

// The scanner against a regular expression engine that defines the same
// matches, on many random texts rich in terms, operators and near-misses.
TEST(FindFormulas, AgreesWithRegexOnRandomText) {
  const std::string t = "[0-9*#]{12}[0-9*#A-F]{2}";
  const std::regex formula(t + "(?:[+xX]" + t + ")*=" + t + "(?:[+xX]" + t + ")*");
  std::mt19937 rng(7331);
  auto pick = [&](std::string_view from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
  };
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
  };
  auto number = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  // A run of code characters, sometimes with a letter or a space in it.
  auto run = [&](int len) {
    std::string s;
    for (int i = 0; i < len; ++i) s += chance(3) ? pick("ABa #*") : pick("0123456789");
    return s;
  };
  // Texts of three kinds: runs and separators; real formulas with a few
  // characters changed, added or removed; characters drawn at random.
  auto randomText = [&]() {
    std::string s;
    switch (number(0, 2)) {
      case 0:
        for (int parts = number(1, 8); parts > 0; --parts) {
          s += run(chance(60) ? number(13, 16) : number(0, 30));
          s += pick("+xX==== a");
        }
        break;
      case 1: {
        for (int f = number(1, 3); f > 0; --f) {
          for (int side = 0; side < 2; ++side) {
            for (int terms = number(1, 3); terms > 0; --terms) {
              s += run(14);
              if (terms > 1) s += pick("+xX");
            }
            if (side == 0) s += '=';
          }
          s += run(number(0, 3));
        }
        for (int edits = number(0, 3); edits > 0; --edits) {
          const std::size_t at = number(0, static_cast<int>(s.size()));
          const char c = pick("0123456789*#ABx+=X a");
          switch (number(0, 2)) {
            case 0:
              s.insert(at, 1, c);
              break;
            case 1:
              if (at < s.size()) s.erase(at, 1);
              break;
            default:
              if (at < s.size()) s[at] = c;
          }
        }
        break;
      }
      default:
        for (int len = number(0, 60); len > 0; --len) s += pick("0123456789*#ABx+=X a");
    }
    return s;
  };

  int withMatch = 0, withSeveral = 0;
  for (int round = 0; round < 6000; ++round) {
    const std::string text = randomText();
    SCOPED_TRACE(text);
    std::vector<FormulaSpan> want;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), formula);
         it != std::sregex_iterator(); ++it)
      want.push_back(
          {static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length())});
    ASSERT_EQ(findFormulaSpans(text), want);
    withMatch += !want.empty();
    withSeveral += want.size() > 1;
  }
  // The comparison means something only when the texts do hold formulas.
  EXPECT_GT(withMatch, 1000);
  EXPECT_GT(withSeveral, 250);
}

// Long texts without a formula, and long ones whose formula starts late in a
// run or spans the whole text. The scanner reads each character a bounded
// number of times (see formula_pattern.cpp); these show it gives the right
// answer at this size, where trying every start would not finish.
TEST(FindFormulas, LongTexts) {
  const std::size_t size = 2 << 20;
  const std::string digits(size, '7');
  EXPECT_EQ(findFormulas(digits), Strings{});

  std::string chain;
  while (chain.size() < size) chain += "01203001010100x";
  EXPECT_EQ(findFormulas(chain), Strings{});

  // The same chain with its last "x" made "=": one formula, the whole text.
  std::string whole = chain;
  whole.pop_back();
  whole += "=" + C;
  EXPECT_EQ(findFormulas(whole), Strings{whole});

  // A long run, then "=": the formula begins 14 characters before it.
  EXPECT_EQ(findFormulas(digits + "=" + C), Strings{digits.substr(0, 14) + "=" + C});

  // Separators everywhere, never a term.
  std::string separators;
  while (separators.size() < size) separators += "0120300101010=x+X";
  EXPECT_EQ(findFormulas(separators), Strings{});

  // Very many short formulas.
  std::string many;
  for (int i = 0; i < 50000; ++i) many += A + "=" + C + " ";
  EXPECT_EQ(findFormulas(many).size(), 50000u);
}

}  // namespace
}  // namespace vostrel
