#include "core/verify/link_schema.h"

#include <gtest/gtest.h>

#include "tests/core/device_fixture.h"

#include "tests/core/model/malformed_formulas.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;
using Cols = std::vector<std::size_t>;

TEST(LinkSchema, TellsEveryFormulaInListOrderWithTheLibrarysFirstName) {
  const std::string and30 = "01203001010100x01203002020100=0120300305011E";
  const std::vector<Device> library = {dev("Датчик коридор 3эт", "03", "001", "01"), dev("Второй", "03", "001", "01"),
                                       dev("<b>Опов</b> & Co", "03", "003", "05")};
  const LinkSchema s = linkSchema({and30, "01203***010100=01203***05000A", "без знака равенства", and30}, library);
  EXPECT_EQ(s.empty, "");
  const std::string first = "Датчик коридор 3эт И тепловой зона 03 адр 002 → <b>Опов</b> & Co +30с";
  EXPECT_EQ(s.items, (Texts{first, "дымовой зона 03 адр ∗∗∗ → оповещатель зона 03 адр ∗∗∗ (выкл) +10с",
                            "без знака равенства — неверная запись формулы", first}));
  EXPECT_EQ(linkSchema({}, library).empty, "Список формул пуст.");
  EXPECT_TRUE(linkSchema({}, library).items.empty());
}

// A malformed formula shows as its own text and what is wrong with it, never
// as what a lenient reading makes of part of it.
TEST(LinkSchema, MalformedFormulasAreToldAsSuch) {
  const std::vector<Device> library = {dev("Датчик", "03", "001", "01")};
  const LinkSchema s = linkSchema(test::malformedTexts(), library);
  ASSERT_EQ(s.items.size(), std::size(test::MALFORMED));
  for (std::size_t i = 0; i < s.items.size(); ++i)
    EXPECT_EQ(s.items[i], std::string(test::MALFORMED[i].text) + " — неверная запись формулы") << test::MALFORMED[i].what;
  EXPECT_EQ(linkSchema({test::WELL_FORMED_X}, library).items,
            Texts{"Датчик И тепловой зона 03 адр 002 → оповещатель зона 03 адр 003 +30с"});
}

// A window of the schema reads as the same items of the whole schema, and
// as the list and the library stood when the snapshot was taken.
TEST(SchemaSnapshot, TellsAWindowAsTheWholeSchemaTellsItThen) {
  std::vector<Device> library = {dev("Датчик", "03", "001", "01"), dev("Опов", "03", "003", "05")};
  const Texts list = {"01203001010100=01203003050100", "без знака равенства", test::WELL_FORMED_X,
                      "01203***010100=01203003050100"};
  const SchemaSnapshot snapshot(list, library);
  const Texts whole = linkSchema(list, library).items;
  EXPECT_EQ(snapshot.empty(), "");
  EXPECT_EQ(snapshot.size(), 4u);
  EXPECT_EQ(snapshot.items(0, 4), whole);
  EXPECT_EQ(snapshot.items(1, 3), Texts(whole.begin() + 1, whole.begin() + 3));
  EXPECT_EQ(snapshot.items(3, 100), Texts{whole[3]});
  EXPECT_TRUE(snapshot.items(4, 6).empty());
  EXPECT_TRUE(snapshot.items(3, 2).empty());

  library[0] = dev("Переименован", "03", "001", "01");
  EXPECT_EQ(snapshot.items(0, 1), Texts{"Датчик → Опов"}) << "the names as they were";
  EXPECT_EQ(SchemaSnapshot(Texts{}, library).empty(), "Список формул пуст.");
}

// Taken from the lists as they are held (shared, not copied), the snapshot
// still reads as they stood: a later change of the list makes the list's
// own copy.
TEST(SchemaSnapshot, SharedListAndNamesKeepTheirMoment) {
  SharedList<std::string> list = Texts{"01203001010100=01203003050100"};
  auto names = std::make_shared<const DeviceNames>(
      std::vector<Device>{dev("Датчик", "03", "001", "01"), dev("Опов", "03", "003", "05")});
  const SchemaSnapshot snapshot(list, names);
  list.edit()[0] = "01203003010100=01203001050100";
  list.edit().push_back("01203001010100=01203003050100");
  names = std::make_shared<const DeviceNames>(std::vector<Device>{});
  EXPECT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot.items(0, 2), Texts{"Датчик → Опов"});
}

TEST(ZoneLinkMatrix, RowsAreTriggerZonesColumnsActionZones) {
  const ZoneLinkMatrix m = zoneLinkMatrix({
      "01203001010100+01203002030100=01203003050100+01204003050100",  // 03 → 03,
                                                                      // 04
      "01203009010100=01204010050100",                                // 03 → 04 again: one mark
      "012*****010100=01205***050100",                                // the wildcard zone, placed first
      "012##001010100=01203001050100",                                // "##" before "**"
  });
  EXPECT_EQ(m.empty, "");
  EXPECT_EQ(m.caption, "Строка — зона датчика, столбец — зона оповещателя. ● есть связь.");
  EXPECT_EQ(m.corner, "дат.\\опов.");
  EXPECT_EQ(m.mark, "●");
  EXPECT_EQ(m.zones, (Texts{"##", "**", "03", "04", "05"}));
  EXPECT_EQ(m.linked, (std::vector<Cols>{{2}, {4}, {2, 3}, {}, {}}));
  EXPECT_EQ(m.malformedNote, "");
}

// A malformed formula adds no zone at all, not even those a lenient reading
// finds in it, and is counted under the table.
TEST(ZoneLinkMatrix, MalformedFormulasArePassedOverAndCounted) {
  Texts list = test::malformedTexts();
  list.push_back("01203001010100=01204003050100");
  const ZoneLinkMatrix m = zoneLinkMatrix(list);
  EXPECT_EQ(m.zones, (Texts{"03", "04"}));
  EXPECT_EQ(m.linked, (std::vector<Cols>{{1}, {}}));
  EXPECT_EQ(m.malformedNote, "Неверных формул не учтено: " + std::to_string(std::size(test::MALFORMED)));
}

TEST(ZoneLinkMatrix, AnEmptyListOrOneWithoutReadableTriggersShowsNoTable) {
  const ZoneLinkMatrix empty = zoneLinkMatrix({});
  EXPECT_EQ(empty.empty, "Список формул пуст.");
  EXPECT_TRUE(empty.zones.empty());
  const ZoneLinkMatrix none = zoneLinkMatrix({"=01207001050100", "text"});
  EXPECT_EQ(none.empty, "");
  EXPECT_TRUE(none.zones.empty());
  EXPECT_TRUE(none.linked.empty());
  EXPECT_EQ(none.malformedNote, "Неверных формул не учтено: 2");
}

TEST(ZoneLinkMatrix, NinetyNineZonesLinkedToTheirNeighbours) {
  Texts formulas;
  auto z = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  for (int n = 1; n <= 99; ++n)
    formulas.push_back("012" + z(n) + "001010100=012" + z(n) + "002050100+012" + z(n % 99 + 1) + "002050100");
  const ZoneLinkMatrix m = zoneLinkMatrix(formulas);
  ASSERT_EQ(m.zones.size(), 99u);
  EXPECT_EQ(m.zones.front(), "01");
  EXPECT_EQ(m.linked[0], (Cols{0, 1}));
  EXPECT_EQ(m.linked[98], (Cols{0, 98})) << "zone 99 acts on itself and on zone 01";
}

}  // namespace
}  // namespace vostrel
