/*
 * Pins the order in which groups are listed: keys that are plain decimal numbers come first,
 * ascending by value, and the other keys follow in order of first occurrence. The first test
 * checks this on bare keys with a table of cases. The second checks that groupBy lists its groups
 * the same way while the items of a group keep their list order.
 */
#include "core/compose/group_order.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vostrel {
namespace {

using Keys = std::vector<std::string>;

struct OrderCase {
  const char* what;
  Keys keys;
  Keys want;
};

TEST(GroupKeyOrder, Cases) {
  const OrderCase cases[] = {
      {"numbers ascending, then the rest by first occurrence, each once",
       {"10", "03", "7", "03", "02"},
       {"7", "10", "03", "02"}},
      {"numeric, not lexicographic", {"21", "3", "12", "100", "9"}, {"3", "9", "12", "21", "100"}},
      {"longer than any machine integer",
       {"100000000000000000000000", "99999999999999999999", "18446744073709551616", "9"},
       {"9", "18446744073709551616", "99999999999999999999", "100000000000000000000000"}},
      {"zero is a number, leading zeros and wildcards are not",
       {"**", "00", "0", "012", "*", "1"},
       {"0", "1", "**", "00", "012", "*"}},
      {"signs, blanks, exponents, fractions and other digits are texts",
       {"-1", "+2", " 3", "4 ", "1e3", "5.0", "\xD9\xA3", "", "6"},
       {"6", "-1", "+2", " 3", "4 ", "1e3", "5.0", "\xD9\xA3", ""}},
      {"no keys", {}, {}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(groupKeyOrder(c.keys), c.want);
  }
}

struct Item {
  std::string zone;
  int n;
  bool operator==(const Item&) const = default;
};

TEST(GroupBy, GroupsKeepListOrderInsideAndFollowTheKeyOrder) {
  // 7 and 10 are plain numbers, so they lead by value; 03 and 02 have a leading zero and follow as
  // they occur. Item 6 joins item 1 in group 10 although it stands last.
  const std::vector<Item> items{{"10", 1}, {"03", 2}, {"7", 3}, {"03", 4}, {"02", 5}, {"10", 6}};
  const auto groups = groupBy(items, [](const Item& i) { return i.zone; });
  const std::vector<std::pair<std::string, std::vector<Item>>> want{
      {"7", {{"7", 3}}},
      {"10", {{"10", 1}, {"10", 6}}},
      {"03", {{"03", 2}, {"03", 4}}},
      {"02", {{"02", 5}}},
  };
  EXPECT_EQ(groups, want);
  EXPECT_TRUE(groupBy(std::vector<Item>{}, [](const Item& i) { return i.zone; }).empty());
}

}  // namespace
}  // namespace vostrel
