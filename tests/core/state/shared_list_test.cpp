#include "core/state/shared_list.h"

#include <gtest/gtest.h>

#include <string>

#include "core/state/shared_text.h"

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

// A text's copies share its storage and are equal by it; texts made apart
// are equal by what they hold, an empty one to "" too. A list of them takes
// plain texts and compares with them.
TEST(SharedText, CopiesShareOneStorageAndEqualityIsByContent) {
  const SharedText a = std::string("01203001010100=01203003050100");
  const SharedText b = a;
  const SharedText c = std::string(a.str());
  EXPECT_TRUE(b.sharedWith(a));
  EXPECT_EQ(&b.str(), &a.str());
  EXPECT_FALSE(c.sharedWith(a));
  EXPECT_EQ(c, a);
  EXPECT_EQ(a, std::string("01203001010100=01203003050100"));
  EXPECT_FALSE(a == SharedText("01203001010100=01203003050101"));
  EXPECT_EQ(SharedText(), "");
  EXPECT_TRUE(SharedText().empty());
  EXPECT_EQ(std::string_view(a).size(), a.size());

  SharedList<SharedText> list = std::vector<std::string>{"f1", "f2"};
  EXPECT_EQ(list, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_NE(list, (std::vector<std::string>{"f1"}));
  EXPECT_NE(list, (std::vector<std::string>{"f1", "f3"}));
  SharedList<SharedText> copy = list;
  copy.push_back("f3");
  EXPECT_TRUE(copy[0].sharedWith(list[0])) << "a changed list's copy of the elements shares their texts";
  EXPECT_EQ(list.size(), 2u);
}

}  // namespace
}  // namespace vostrel
