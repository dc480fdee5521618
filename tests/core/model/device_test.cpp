/*
 * Checks Device as an ordered list of name and value members, where lookup goes by name but
 * position still counts for equality.
 */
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

}  // namespace
}  // namespace vostrel
