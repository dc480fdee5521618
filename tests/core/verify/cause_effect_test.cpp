#include "core/verify/cause_effect.h"

#include <gtest/gtest.h>

#include "tests/core/device_fixture.h"

namespace vostrel {
namespace {

using Texts = std::vector<std::string>;

// The first and last devices share the code 0120300101, which shows that the first name wins.
// Nothing here has the code 0120400105, so its heading must be worded from the code itself.
const std::vector<Device> LIBRARY = {dev("Дым 1", "03", "001", "01"), dev("Дым 2", "03", "002", "01"),
                                     dev("Сирена", "03", "003", "05"), dev("Дым 1, второй", "03", "001", "01")};

Texts heads(const std::vector<CeHead>& axis) {
  Texts out;
  for (const CeHead& h : axis) out.push_back(h.code + " " + h.name);
  return out;
}

// Every cell as "{row code} {column code}: {text}", in the matrix's order.
Texts cells(const CeMatrix& m) {
  Texts out;
  // A cell holds positions in causes and effects rather than codes, so it can be read only
  // together with its own matrix.
  for (const CeCell& c : m.cells) out.push_back(m.causes[c.cause].code + " " + m.effects[c.effect].code + ": " + c.text);
  return out;
}

TEST(CeMatrix, RowsAndColumnsAreTheCodesAsTheyStandSortedWithTheirNames) {
  const CeMatrix m = ceMatrix({"01203001010100=01203003050100+01204001050105", "01203***010100=01203003050100",
                               "012*****010100=0120300305000A", "0120300201" "0100=012*****090100"},
                              LIBRARY);
  EXPECT_EQ(m.corner, "Причина \\ Следствие");
  // By panel, loop, zone, address: the wildcard zone and address before the
  // numbered ones; a device's first name; a wildcard address in words.
  EXPECT_EQ(heads(m.causes), (Texts{"012*****01 ППКП 01 ШС 2 все зоны, все адреса, дымовой (3 устр.)",
                                    "01203***01 ППКП 01 ШС 2 зона 03, все адреса, дымовой (3 устр.)",
                                    "0120300101 Дым 1", "0120300201 Дым 2"}));
  EXPECT_EQ(heads(m.effects), (Texts{"012*****09 ППКП 01 ШС 2 все зоны, все адреса, модуль (выход) (0 устр.)", "0120300305 Сирена",
                                     "0120400105 оповещатель зона 04 адр 001"}));
}

// Each case is a list and the cells it gives; a cell joins one entry per
// formula in list order.
TEST(CeMatrix, CellsTellEachFormulasActionDelayAndAnd) {
  struct Case {
    const char* what;
    Texts formulas;
    Texts cells;
  };
  const Case cases[] = {
      {"on at once", {"01203001010100=01203003050100"}, {"0120300101 0120300305: вкл (ф.1)"}},
      {"off, and a delay in seconds",
       {"01203001010100=0120300305001E+01204001050105"},
       {"0120300101 0120300305: выкл 30 с (ф.1)", "0120300101 0120400105: вкл 5 с (ф.1)"}},
      {"an AND says so beside the place; each of its triggers gets the entry",
       {"01203001010100=01203003050100", "01203001010100x01203002010100=0120300305010A"},
       {"0120300101 0120300305: вкл (ф.1); вкл 10 с (И, ф.2)", "0120300201 0120300305: вкл 10 с (И, ф.2)"}},
      {"an upper-case X is an AND too", {"01203001010100X01203002010100=01203003050100"},
       {"0120300101 0120300305: вкл (И, ф.1)", "0120300201 0120300305: вкл (И, ф.1)"}},
      {"several formulas in one cell, in list order; a repeated code counts once per formula",
       {"01203001010100=0120300305000A", "01203001010100+01203001010100=01203003050100+0120300305000A",
        "01203001010100=01203003050105"},
       {"0120300101 0120300305: выкл 10 с (ф.1); вкл (ф.2); вкл 5 с (ф.3)"}},
      {"a wildcard is its own row, apart from the device it covers",
       {"01203***010100=01203003050100", "01203001010100=01203003050000"},
       {"01203***01 0120300305: вкл (ф.1)", "0120300101 0120300305: выкл (ф.2)"}},
      {"malformed formulas are left out, and places still count them",
       {"01203001010100=0120300305011e", "без знака", "01203001010100x01203002010100=01203003050100"},
       {"0120300101 0120300305: вкл (И, ф.3)", "0120300201 0120300305: вкл (И, ф.3)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(cells(ceMatrix(c.formulas, LIBRARY)), c.cells) << c.what;
}

// An entry by itself: the action, the delay from one second on, and the
// formula's number always, so that a printed cell leads to its formula.
TEST(CeMatrix, AnEntryTellsTheActionTheDelayAndTheFormulasNumber) {
  const struct {
    const char* sfx;
    bool allOf;
    std::size_t place;
    const char* want;
  } cases[] = {
      {"0100", false, 1, "вкл (ф.1)"},
      {"0101", false, 12, "вкл 1 с (ф.12)"},
      {"010A", false, 12, "вкл 10 с (ф.12)"},
      {"0100", true, 4, "вкл (И, ф.4)"},
      {"00FF", true, 20000, "выкл 255 с (И, ф.20000)"},
      {"0000", false, 7, "выкл (ф.7)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ceEntry(c.sfx, c.allOf, c.place), c.want) << c.sfx;
}

TEST(CeMatrix, MalformedAreCountedAndAnEmptyListIsSaid) {
  // The first formula is malformed because its hex delay is in lower case, the last because both
  // sides of the sign are empty; only the middle one gives a row.
  const CeMatrix m = ceMatrix({"01203001010100=0120300305011e", "01203001010100=01203003050100", "="}, LIBRARY);
  EXPECT_EQ(m.malformed, 2u);
  EXPECT_EQ(m.malformedNote, "Неверных формул не учтено: 2");
  EXPECT_EQ(m.causes.size(), 1u);
  EXPECT_EQ(ceMatrix({"01203001010100=01203003050100"}, LIBRARY).malformedNote, "");

  const CeMatrix allBad = ceMatrix({"x"}, LIBRARY);
  // The "list is empty" text depends on the list itself, not on the result: one unreadable formula
  // gives an empty matrix but no such text.
  EXPECT_EQ(allBad.empty, "");
  EXPECT_TRUE(allBad.causes.empty() && allBad.effects.empty() && allBad.cells.empty());
  EXPECT_EQ(ceMatrix({}, LIBRARY).empty, "Список формул пуст.");
  EXPECT_EQ(ceMatrix({}, LIBRARY).corner, "Причина \\ Следствие") << "the workbook heads its sheet all the same";
}

}  // namespace
}  // namespace vostrel

namespace vostrel {
namespace {

// A zone over two loops: a group term names its loop and counts only the
// devices of that loop, never the whole zone.
TEST(CeMatrix, AGroupTermNamesItsLoopAndTheDevicesItCovers) {
  std::vector<Device> library = {dev("Д1", "07", "001", "01"), dev("Д2", "07", "002", "01"), dev("С", "07", "003", "05")};
  Device other = dev("Д3", "07", "001", "01");
  other.set("shs", "1");
  library.push_back(other);
  const CeMatrix m = ceMatrix({"01207***010100=01207***050100", "011*****010100=01207003050100"}, library);
  EXPECT_EQ(heads(m.causes), (Texts{"011*****01 ППКП 01 ШС 1 все зоны, все адреса, дымовой (1 устр.)",
                                    "01207***01 ППКП 01 ШС 2 зона 07, все адреса, дымовой (2 устр.)"}));
  EXPECT_EQ(heads(m.effects), (Texts{"01207***05 ППКП 01 ШС 2 зона 07, все адреса, оповещатель (1 устр.)",
                                     "0120700305 С"}));
}

}  // namespace
}  // namespace vostrel
