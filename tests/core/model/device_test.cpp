#include "core/model/device.h"

#include <gtest/gtest.h>

namespace vostrel {
namespace {

using Members = std::vector<Device::Member>;

TEST(Device, MissingMemberReadsEmpty) {
  Device d{{"name", "x"}};
  EXPECT_TRUE(d.has("name"));
  EXPECT_FALSE(d.has("addr"));
  // get() cannot tell a missing member from an empty one; only has() can.
  EXPECT_EQ(d.get("addr"), "");
  Device blank{{"addr", ""}};
  EXPECT_TRUE(blank.has("addr"));  // present though empty
}

TEST(Device, SetKeepsPositionAndAppendsNew) {
  Device d{{"id", "d1"}, {"name", "a"}, {"ppkp", "01"}};
  d.set("name", "b");
  d.set("type", "05");
  EXPECT_EQ(d.members(),
            (Members{{"id", "d1"}, {"name", "b"}, {"ppkp", "01"}, {"type", "05"}}));
  // A repeated name keeps its first position and takes the last value, as if each member had been
  // passed to set() in turn.
  Device repeated{{"name", "a"}, {"ppkp", "01"}, {"name", "c"}};
  EXPECT_EQ(repeated.members(), (Members{{"name", "c"}, {"ppkp", "01"}}));
}

TEST(Device, EqualityIncludesMemberOrder) {
  EXPECT_EQ((Device{{"name", "a"}, {"id", "d1"}}), (Device{{"name", "a"}, {"id", "d1"}}));
  EXPECT_NE((Device{{"name", "a"}, {"id", "d1"}}), (Device{{"id", "d1"}, {"name", "a"}}));
  EXPECT_NE((Device{{"name", "a"}}), (Device{{"name", "b"}}));
  EXPECT_NE((Device{{"name", ""}}), Device{});
}

// A copy shares the record's members until one of the two is changed: the
// change is the changed one's alone, and a reference read from the other
// stays valid.
TEST(Device, ACopyChangedLeavesTheOriginalAsItWas) {
  const Device original{{"id", "d1"}, {"name", "Дым"}};
  Device copy = original;
  EXPECT_EQ(copy, original);
  const std::string& name = original.get("name");
  copy.set("name", "Тепло");
  copy.set("zone", "03");
  EXPECT_EQ(name, "Дым");
  EXPECT_EQ(original.members(), (std::vector<Device::Member>{{"id", "d1"}, {"name", "Дым"}}));
  EXPECT_EQ(copy.get("name"), "Тепло");
  EXPECT_NE(copy, original);
  Device empty;
  EXPECT_EQ(empty, Device{});
  empty.set("id", "d2");
  EXPECT_EQ(empty.members().size(), 1u);
}

}  // namespace
}  // namespace vostrel
