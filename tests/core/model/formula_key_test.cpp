#include "core/model/formula_key.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

const std::string A = "01203001010100", B = "01203002030100", C = "01203***010100";
const std::string P = "01203010050100", Q = "0120301106000A";

TEST(FormulaKey, TermsOnASideInAnyOrderAreOneFormula) {
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {A + "+" + B + "=" + P + "+" + Q, B + "+" + A + "=" + Q + "+" + P, true},
      {A + "+" + B + "+" + C + "=" + P, C + "+" + A + "+" + B + "=" + P, true},
      {A + "x" + B + "=" + P, B + "x" + A + "=" + P, true},
      // Operators are kept as written.
      {A + "x" + B + "=" + P, A + "X" + B + "=" + P, false},
      // The sides are not swapped, nor "+" taken for "x".
      {A + "=" + P, P + "=" + A, false},
      {A + "+" + B + "=" + P, B + "x" + A + "=" + P, false},
      // A side mixing "+" and "x" keeps its order.
      {A + "+" + B + "x" + C + "=" + P, C + "+" + B + "x" + A + "=" + P, false},
      // A repeated term is not a term less.
      {A + "+" + A + "=" + P, A + "=" + P, false},
      // Malformed texts are only their own text.
      {A + " +" + B + "=" + P, B + " +" + A + "=" + P, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formulaKey(c.a) == formulaKey(c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(formulaKey(c.a).size(), c.a.size()) << c.a;
  }
}

TEST(FormulaKey, AFormulaInOrderIsItsOwnKeyWithoutACopy) {
  std::string room;
  for (const std::string f : {A + "+" + B + "=" + P + "+" + Q, A + "=" + P, std::string("a<b>="), std::string(""),
                              C + "+" + A + "x" + B + "=" + P}) {
    const std::string_view key = formulaKey(f, room);
    EXPECT_EQ(key.data(), f.data()) << f;
  }
  const std::string f = B + "+" + A + "=" + P;
  EXPECT_EQ(formulaKey(f, room), A + "+" + B + "=" + P);
  EXPECT_EQ(formulaKey(f, room).data(), room.data());
}

}  // namespace
}  // namespace vostrel
