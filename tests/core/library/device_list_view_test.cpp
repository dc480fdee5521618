#include "core/library/device_list_view.h"

#include <gtest/gtest.h>

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

TEST(DeviceListView, RowsCarryCodeColourAndTypeText) {
  const auto rows = deviceRows({dev("nd1", "03", "001", "01", {.id = "d1"}), dev("nd2", "10", "*", "05", {.id = "d2"}),
                                dev("nd3", "03", "002", "08", {.id = "d3"})});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].code, "0120300101");
  EXPECT_EQ(rows[0].color, "#1e88e5");
  EXPECT_EQ(rows[0].typeText, "дымовой");
  EXPECT_EQ(rows[0].zoneText, "зона 03");
  EXPECT_EQ(rows[1].code, "01210***05");
  EXPECT_EQ(rows[1].typeText, "оповещатель · вся зона");
  EXPECT_EQ(rows[2].color, "#999");
  EXPECT_EQ(rows[2].typeText, "тип 08");
  EXPECT_EQ(rows[2].label, "") << "a type without a label is not searched by a label";
}

TEST(DeviceListView, PlaceholdersPlainAndGroupedLines) {
  EXPECT_EQ(deviceListLines({}, {}, false).at(0).text, "Пока пусто — импортируйте .cfg или добавьте вручную ниже.");
  const std::vector<Device> rows{dev("nd1", "10", "001", "01", {.id = "d1"}), dev("nd2", "03", "001", "01", {.id = "d2"}),
                                 dev("nd3", "10", "002", "01", {.id = "d3"}), dev("nd4", "07", "001", "01", {.id = "d4"})};
  EXPECT_EQ(deviceListLines(rows, {}, true).at(0).text, "Ничего не найдено.");
  const auto plain = deviceListLines(rows, {1, 2}, false);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].row, 2u);

  // Zones sorted as text; only matched records; each header counts its own.
  const auto grouped = deviceListLines(rows, {0, 1, 2}, true);
  std::vector<std::string> seen;
  for (const ListLine& l : grouped)
    seen.push_back(l.kind == ListLine::header ? l.text : "#" + std::to_string(l.row));
  EXPECT_EQ(seen, (std::vector<std::string>{"Зона 03 · 1", "#1", "Зона 10 · 2", "#0", "#2"}));
}

TEST(DeviceListView, ClearingTheLibraryIsAskedFirst) {
  EXPECT_EQ(clearDevicesQuestion(), "Удалить ВСЕ устройства из библиотеки?");
}

}  // namespace
}  // namespace vostrel
