#include "core/model/same_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vostrel {
namespace {

// Texts of every length around the eight bytes compared at once, differing
// in their first, a middle or their last byte, or in length alone.
TEST(SameText, TellsTextsApartByAnyByteAndByLength) {
  for (std::size_t n = 0; n <= 20; ++n) {
    const std::string a(n, 'x');
    EXPECT_TRUE(sameText(a, std::string(n, 'x'))) << n;
    EXPECT_FALSE(sameText(a, a + "x")) << n;
    for (std::size_t at : {std::size_t{0}, n / 2, n - 1}) {
      if (n == 0) break;
      std::string b = a;
      b[at] = 'y';
      EXPECT_FALSE(sameText(a, b)) << n << " at " << at;
    }
  }
}

}  // namespace
}  // namespace vostrel
