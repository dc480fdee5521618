#include "core/state/library_index.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/compose/editor.h"
#include "core/library/device_form.h"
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
    std::vector<std::string> codes, ids;
    for (const Device& d : next) {
      codes.push_back(devCode(d));
      ids.push_back(d.get("id"));
    }
    EXPECT_EQ(index.codes(), codes) << what;
    EXPECT_EQ(index.ids(), ids) << what;
    EXPECT_EQ(index.zones(), zoneCounts(next)) << what;
    library = next;
  }
  const ZoneCounts counts = zoneCounts({dev("a", "07", "001", "07"), dev("b", "07", "002", "01"), dev("c", "01", "001", "05")});
  EXPECT_EQ(counts, (ZoneCounts{{"01", {0, 1, 1}}, {"07", {1, 0, 2}}}));
}

// Every device under a wanted identifier, in library order, a repeated one
// too, whether few are wanted or many.
TEST(LibraryIndex, PositionsOfTheWantedIdentifiers) {
  const std::vector<std::string> ids = {"d1", "d2", "d3", "d2", "d5", "d6"};
  EXPECT_EQ(positionsOf(ids, {}), (std::vector<std::size_t>{}));
  EXPECT_EQ(positionsOf(ids, {"d9"}), (std::vector<std::size_t>{}));
  EXPECT_EQ(positionsOf(ids, {"d2"}), (std::vector<std::size_t>{1, 3}));
  EXPECT_EQ(positionsOf(ids, {"d6", "d1"}), (std::vector<std::size_t>{0, 5}));
  EXPECT_EQ(positionsOf(ids, {"d6", "d1", "d2", "x", "y", "z"}), (std::vector<std::size_t>{0, 1, 3, 5}));
}

// The operations given the index's codes or identifiers do what they do
// reading the records: the same-code notice naming the first device of that
// code but the one edited, every record under a repeated identifier
// deleted, the rows' first device of an identifier composed.
TEST(LibraryIndex, OperationsGivenTheIndexDoWhatTheyDoWithout) {
  Lists now;
  now.devices = std::vector<Device>{dev("d1", "01", "001", "01"), dev("d2", "01", "002", "05"),
                                    dev("d1", "02", "003", "03"), dev("d4", "01", "001", "01")};
  now.seq = 5;
  LibraryIndex index;
  index.follow(now.devices);
  const auto form = [](std::string addr) {
    FormFields f;
    f.name = "Новый";
    f.ppkp = "01";
    f.shs = "1";
    f.zone = "01";
    f.addr = std::move(addr);
    f.type = "01";
    return f;
  };
  for (const auto& [addr, editId] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"001", std::nullopt}, {"001", "d1"}, {"001", "d4"}, {"009", std::nullopt}}) {
    const DeviceSaved with = addOrUpdateDevice(now, form(addr), editId, &index.codes());
    const DeviceSaved without = addOrUpdateDevice(now, form(addr), editId);
    EXPECT_EQ(with.edit.toast, without.edit.toast) << addr;
    EXPECT_EQ(with.edit.next->devices, without.edit.next->devices) << addr;
  }
  for (const char* id : {"d1", "d2", "d9"})
    EXPECT_EQ(delDevice(now, id, &index.ids()).next->devices, delDevice(now, id).next->devices) << id;
  const EditorRows rows{{EditorRow{"+", "d1", "01", "0"}}, {EditorRow{"+", "d2", "01", "5"}}};
  const EditorView with = composeFormula(now, rows, &index.ids()), without = composeFormula(now, rows);
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(with.out.rfind(devCode(now.devices[0]), 0), 0u) << with.out << ": the first record under d1";
  EXPECT_EQ(with.statusText, without.statusText);
}

}  // namespace
}  // namespace vostrel
