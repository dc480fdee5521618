// Reading a control's formulas and devices.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/exchange/db/control_db.h"
#include "tests/core/exchange/db_fixture.h"

namespace vostrel::db {
namespace {

using namespace test;
using Strings = std::vector<std::string>;
using Devices = std::vector<std::pair<std::string, std::string>>;

ControlContent readFirst(const Bytes& bytes, std::size_t which = 0) {
  const auto image = open(bytes);
  return readControl(*image, controlsOf(*image).at(which));
}

// Two controls: control 1 with loops 10 and 11, control '2' with loop 20;
// loop 21 belongs to the integer 2, which is no control.
const std::string PANEL = R"(
  insert into ControlInfo values (1, 'Корпус <1> & 2'), ('2', 'Второй');
  insert into LoopInfo values (10, 1), (20, '2'), (21, 2), (11, 1);
  insert into LoopListInfo values
    (10, '0120300101', 'Датчик <b>дыма</b> & тепла'),
    (20, '0220100101', 'Чужой'),
    (10, '0120300205', NULL),
    (21, '0120300402', 'Целое 2, не текст 2'),
    (10, '0120300302', 5),
    (10, 120300501, x'41'),
    (11, '0120400101', 'Вторая линия');
  insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values
    (1, '012030010100=0120300205011E'),
    ('2', 'Чужая'),
    (1, NULL),
    (1, x'4142'),
    (1, 12345),
    (1, '012030010100X0120300301 00=0120300205011E');
)";

TEST(DbReadControl, FormulasAndDevicesInTheDatabasesOrder) {
  ControlContent c = readFirst(makeDb(std::string(SCHEMA) + PANEL));
  EXPECT_EQ(c.failure, "");
  // NULL and the blob are skipped; the integer became text in the text column.
  EXPECT_EQ(c.formulas,
            (Strings{"012030010100=0120300205011E", "12345", "012030010100X0120300301 00=0120300205011E"}));
  // Names and codes in text form, NULL as empty, in the loop list's own
  // order whatever plan SQLite makes for the join (natively it sorts the
  // join by loop and code; the page's build, without automatic indexes,
  // walks the loops first).
  EXPECT_EQ(c.devices, (Devices{{"0120300101", "Датчик <b>дыма</b> & тепла"},
                                {"0120300205", ""},
                                {"0120300302", "5"},
                                {"120300501", "A"},
                                {"0120400101", "Вторая линия"}}));
}

// The identifier's type picks the rows: control '2' has the loop 20 and
// its formula, not the loop 21 of the integer 2.
TEST(DbReadControl, ControlOfTextIdentifier) {
  const ControlContent c = readFirst(makeDb(std::string(SCHEMA) + PANEL), 1);
  EXPECT_EQ(c.formulas, Strings{"Чужая"});
  EXPECT_EQ(c.devices, (Devices{{"0220100101", "Чужой"}}));
}

// Without a declared type a number stays a number, and is no formula.
TEST(DbReadControl, NumbersInAnUntypedColumnAreNoFormulas) {
  const ControlContent c = readFirst(makeDb(R"(
    create table ControlInfo(ControlID, ControlName);
    create table LinkageFormulaListInfo(ControlID, LinkageFormula);
    insert into ControlInfo values (1, 'П');
    insert into LinkageFormulaListInfo values (1, 12345), (1, 1.5), (1, '012030010100=0120300205011E');
  )"));
  EXPECT_EQ(c.failure, "");
  EXPECT_EQ(c.formulas, Strings{"012030010100=0120300205011E"});
}

TEST(DbReadControl, WithoutLoopTablesTheFormulasStillCome) {
  const std::string formulas = R"(
    create table ControlInfo(ControlID, ControlName);
    create table LinkageFormulaListInfo(ControlID, LinkageFormula text);
    insert into ControlInfo values (1, 'П');
    insert into LinkageFormulaListInfo values (1, '012030010100=0120300205011E');
  )";
  for (const std::string& loops : {std::string(), std::string("create table LoopInfo(LoopID, ControlID);"),
                                   std::string("create table LoopListInfo(LoopID, DeviceUC, DeviceCC);"),
                                   std::string("create table LoopInfo(LoopID);"
                                               "create table LoopListInfo(LoopID, DeviceUC, DeviceCC);")}) {
    SCOPED_TRACE(loops);
    const ControlContent c = readFirst(makeDb(formulas + loops));
    EXPECT_EQ(c.failure, "");
    EXPECT_EQ(c.formulas, Strings{"012030010100=0120300205011E"});
    EXPECT_TRUE(c.devices.empty());
  }
}

TEST(DbReadControl, MissingFormulaTableGivesOnlyTheMessage) {
  const ControlContent c = readFirst(makeDb(R"(
    create table ControlInfo(ControlID, ControlName);
    create table LoopInfo(LoopID, ControlID);
    create table LoopListInfo(LoopID, DeviceUC, DeviceCC);
    insert into ControlInfo values (1, 'П');
    insert into LoopInfo values (1, 1);
    insert into LoopListInfo values (1, '0120300101', 'Датчик');
  )"));
  EXPECT_EQ(c.failure,
            "В базе нет таблицы LinkageFormulaListInfo, формулы прибора прочитать нельзя "
            "(SQLite: no such table: LinkageFormulaListInfo). Ничего не изменено.");
  EXPECT_TRUE(c.formulas.empty());
  EXPECT_TRUE(c.devices.empty());
}

TEST(DbReadControl, FormulaTableWithoutTheColumnGivesOnlyTheMessage) {
  const ControlContent c = readFirst(makeDb(R"(
    create table ControlInfo(ControlID, ControlName);
    create table LinkageFormulaListInfo(ControlID, Formula);
    insert into ControlInfo values (1, 'П');
  )"));
  EXPECT_EQ(c.failure,
            "Не удалось прочитать формулы прибора из LinkageFormulaListInfo "
            "(SQLite: no such column: LinkageFormula). Ничего не изменено.");
}

}  // namespace
}  // namespace vostrel::db
