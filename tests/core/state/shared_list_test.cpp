#include "core/state/shared_list.h"

#include <gtest/gtest.h>

#include <string>

namespace vostrel {
namespace {

// A copy shares the elements until one of the two is changed; then each
// holds its own, and neither sees the other's change.
TEST(SharedList, ACopyIsIndependentOnceEitherChanges) {
  SharedList<std::string> a{"f1", "f2", "f3"};
  SharedList<std::string> b = a;
  EXPECT_EQ(&a.get(), &b.get()) << "a copy shares the elements";
  b.push_back("f4");
  b.erase(b.begin());
  EXPECT_EQ(a, (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_EQ(b, (std::vector<std::string>{"f2", "f3", "f4"}));
  SharedList<std::string> c = a;
  a[1] = "x";
  EXPECT_EQ(c, (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_EQ(a, (std::vector<std::string>{"f1", "x", "f3"}));
  // Erasing through an iterator taken before the list was made its own.
  SharedList<std::string> d = c;
  const SharedList<std::string>& seen = d;
  d.erase(seen.begin() + 2);
  EXPECT_EQ(d, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(c.size(), 3u);
}

TEST(SharedList, EqualityByContentWhetherSharedOrNot) {
  const SharedList<std::string> a{"f"};
  const SharedList<std::string> b{"f"};
  const SharedList<std::string> none;
  EXPECT_EQ(a, b);
  EXPECT_EQ(none, SharedList<std::string>{});
  EXPECT_TRUE(none.empty());
  EXPECT_NE(a, none);
}

}  // namespace
}  // namespace vostrel
