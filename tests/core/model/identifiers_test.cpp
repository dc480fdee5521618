#include "core/model/identifiers.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

struct SeqCase {
  std::vector<const char*> ids;  // nullptr: a record without `id`
  std::uint64_t seq;
  std::uint64_t want;
};

std::vector<Device> library(const std::vector<const char*>& ids) {
  std::vector<Device> devices;
  for (const char* id : ids) {
    Device d{{"name", "x"}};
    if (id) d.set("id", id);
    devices.push_back(d);
  }
  return devices;
}

TEST(ContinueSeq, Cases) {
  const std::uint64_t two53 = std::uint64_t{1} << 53;
  const SeqCase cases[] = {
      // Stored "d3", "d10", "d7" continue at "d11"; an empty library starts at "d1".
      {{"d3", "d10", "d7"}, 1, 11},
      {{}, 1, 1},
      // Records without a number change nothing.
      {{nullptr, "", "d", "abc"}, 1, 1},
      {{"d\xD9\xA3"}, 1, 1},  // an Arabic-Indic digit is no digit
      // Only numbers at least seq raise it.
      {{"d0"}, 1, 1},
      {{"d5"}, 5, 6},
      {{"d3"}, 20, 20},
      {{"d10", "d3"}, 1, 11},
      // Every digit of the identifier counts, leading zeros read as decimal.
      {{"x1y2"}, 1, 13},
      {{"d007"}, 1, 8},
      {{"d0000000000000000000000000005"}, 1, 6},
      // The exact range of the page's JavaScript: 2^53 - 1 is taken, above
      // it the identifier is passed over.
      {{"d9007199254740991"}, 1, two53},
      {{"d9007199254740992"}, 1, 1},
      {{"d99999999999999999999999", "d4"}, 1, 5},
  };
  for (const SeqCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.ids.size()) + " ids, seq " + std::to_string(c.seq));
    EXPECT_EQ(continueSeq(library(c.ids), c.seq), c.want);
  }
}

TEST(FormatId, Decimal) {
  EXPECT_EQ(formatId(1), "d1");
  EXPECT_EQ(formatId(11), "d11");
  EXPECT_EQ(formatId(std::uint64_t{1} << 53), "d9007199254740992");
}

}  // namespace
}  // namespace vostrel
