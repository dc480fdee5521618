/*
 * Checks isWellFormed from both sides. It must refuse the entries of the MALFORMED table and take
 * a few good formulas, then refuse one of those once a single character is added or left out.
 */
#include "core/model/well_formed.h"

#include <gtest/gtest.h>

#include "tests/core/model/malformed_formulas.h"

namespace vostrel {
namespace {

TEST(WellFormed, RefusesEveryMalformedText) {
  for (const test::MalformedCase& c : test::MALFORMED) EXPECT_FALSE(isWellFormed(c.text)) << c.what;
}

TEST(WellFormed, TakesTheFormulasThePanelWrites) {
  const char* good[] = {
      test::WELL_FORMED_X,
      "01203001010100=01203003050100",
      "01203001010100x01203002020100+0120300303#100=01203***05000A+012**###0501FF",
  };
  for (const char* f : good) EXPECT_TRUE(isWellFormed(f)) << f;
  // One character more or less anywhere is no formula.
  const std::string f = "01203001010100=01203003050100";
  // The loop runs one step past the last character so that a "0" is also tried at the very end,
  // where nothing is left to remove.
  for (std::size_t i = 0; i <= f.size(); ++i) {
    EXPECT_FALSE(isWellFormed(f.substr(0, i) + "0" + f.substr(i))) << i;
    if (i < f.size()) EXPECT_FALSE(isWellFormed(f.substr(0, i) + f.substr(i + 1))) << i;
  }
}

}  // namespace
}  // namespace vostrel
