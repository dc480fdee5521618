#include "core/state/library_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/device_code.h"

namespace vostrel {
namespace {

Device dev(std::string id, std::string zone, std::string addr, std::string type) {
  return Device{{"id", std::move(id)}, {"name", "Устройство"}, {"ppkp", "01"}, {"shs", "1"},
                {"zone", std::move(zone)}, {"addr", std::move(addr)}, {"type", std::move(type)}};
}

// Whatever the change, the index followed from one library to the next says
// what one made afresh from the library says: each code in order, and each
// zone's sensors, outputs and devices, a zone left with none gone.
TEST(LibraryIndex, FollowedThroughChangesIsTheIndexOfTheLibraryAsItIs) {
  const std::vector<std::pair<const char*, std::function<void(SharedList<Device>&)>>> changes = {
      {"a device added", [](auto& l) { l.push_back(dev("d4", "02", "004", "05")); }},
      {"one saved in place", [](auto& l) { l[1] = dev("d2", "03", "009", "01"); }},
      {"the first deleted", [](auto& l) { l.erase(l.begin()); }},
      {"the last deleted", [](auto& l) { l.erase(l.end() - 1); }},
      {"a range added", [](auto& l) { for (const char* a : {"010", "011", "012"}) l.push_back(dev(a, "04", a, "02")); }},
      {"a zone's only device saved into another zone", [](auto& l) { l[0] = dev("d9", "07", "001", "07"); }},
      {"a copy of a record added beside it", [](auto& l) { l.push_back(l.get()[0]); }},
      {"cleared", [](auto& l) { l.clear(); }},
      {"a site taken in place", [](auto& l) { l = std::vector<Device>{dev("a", "**", "*", "05"), dev("b", "01", "001", "03")}; }},
  };
  SharedList<Device> library{dev("d1", "01", "001", "01"), dev("d2", "01", "002", "05"), dev("d3", "02", "003", "03")};
  LibraryIndex index;
  index.follow(library);
  for (const auto& [what, change] : changes) {
    SharedList<Device> next = library;
    change(next);
    index.follow(next);
    std::vector<std::string> codes;
    for (const Device& d : next) codes.push_back(devCode(d));
    EXPECT_EQ(index.codes(), codes) << what;
    EXPECT_EQ(index.zones(), zoneCounts(next)) << what;
    library = next;
  }
  const ZoneCounts counts = zoneCounts({dev("a", "07", "001", "07"), dev("b", "07", "002", "01"), dev("c", "01", "001", "05")});
  EXPECT_EQ(counts, (ZoneCounts{{"01", {0, 1, 1}}, {"07", {1, 0, 2}}}));
}

}  // namespace
}  // namespace vostrel
