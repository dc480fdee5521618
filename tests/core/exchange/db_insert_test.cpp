// Writing formulas for a control: what lands in the database, what is
// counted, and that a failure leaves nothing behind.
#include <gtest/gtest.h>

#include "core/exchange/db/control_db.h"
#include "tests/core/exchange/db_fixture.h"
#include "tests/core/model/malformed_formulas.h"

namespace vostrel::db {
namespace {

using namespace test;
using Strings = std::vector<std::string>;

constexpr const char* A = "01203001010100=0120300205011E";
constexpr const char* B = "01203002010100=0120300205011E";
constexpr const char* C = "01203003010100+01203004010100=0120300305011E";
constexpr const char* LOWER_X = "01203001010100x01203002010100=0120300205011E";
constexpr const char* UPPER_X = "01203001010100X01203002010100=0120300205011E";

// The written file opened on its own: whole, and its formula rows.
Rows formulaRows(const Bytes& bytes) {
  const Look look(bytes);
  EXPECT_EQ(look.integrity(), "ok");
  return look(
      "select ID, typeof(ControlID), ControlID, LinkageFormula, typeof(GasLinkage), GasLinkage, Remark "
      "from LinkageFormulaListInfo order by ID");
}

// Control 1 holds A, and A again as a blob (no formula text), control 2
// holds B.
Bytes twoControls() {
  return makeDb(std::string(SCHEMA) + R"(
    insert into ControlInfo values (1, 'Корпус 1'), (2, 'Корпус 2');
    insert into LinkageFormulaListInfo (ID, ControlID, LinkageFormula, GasLinkage, Remark) values
      (10, 1, '01203001010100=0120300205011E', 1, 'старая'),
      (11, 2, '01203002010100=0120300205011E', 0, 'старая'),
      (12, 1, cast('01203002010100=0120300205011E' as blob), 0, 'блоб');
  )");
}

TEST(DbInsert, NewFormulasForTheChosenControlOnly) {
  const auto image = open(twoControls());
  const std::vector<Control> controls = controlsOf(*image);
  ASSERT_EQ(controls.size(), 2u);

  // A is there; B is another control's, and control 1's blob B is no text;
  // C stands twice; x and X are different formulas.
  const Inserted r = applyInserts(*image, controls[0], {A, B, C, C, LOWER_X, UPPER_X});
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.controlName, "Корпус 1");
  EXPECT_EQ(r.added, 4u);
  EXPECT_EQ(r.skipped, 2u);
  EXPECT_EQ(formulaRows(r.bytes), (Rows{
                                      {"10", "integer", "1", A, "integer", "1", "старая"},
                                      {"11", "integer", "2", B, "integer", "0", "старая"},
                                      {"12", "integer", "1", B, "integer", "0", "блоб"},
                                      {"13", "integer", "1", B, "integer", "0", "нет"},
                                      {"14", "integer", "1", C, "integer", "0", "нет"},
                                      {"15", "integer", "1", LOWER_X, "integer", "0", "нет"},
                                      {"16", "integer", "1", UPPER_X, "integer", "0", "нет"},
                                  }));
  // The image holds what the bytes hold: a second write finds them all.
  EXPECT_EQ(imageBytes(*image), r.bytes);
  const Inserted again = applyInserts(*image, controls[0], {A, C, UPPER_X});
  EXPECT_EQ(again.added, 0u);
  EXPECT_EQ(again.skipped, 3u);
}

// The same formula with its terms in another order on a side is the same
// for the panel: held in the database in one order, written from the list
// in another (or standing twice so in the list), it is counted as present.
TEST(DbInsert, ReorderedTermsAreAlreadyPresent) {
  constexpr const char* C_REORDERED = "01203004010100+01203003010100=0120300305011E";
  constexpr const char* D = "01203005010100+01203006010100=0120300305011E+0120300405011E";
  constexpr const char* D_REORDERED = "01203006010100+01203005010100=0120300405011E+0120300305011E";
  const auto image = open(makeDb(std::string(SCHEMA) + "insert into ControlInfo values (1, 'П');" +
                                 "insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (1, '" +
                                 C_REORDERED + "');"));
  const Inserted r = applyInserts(*image, controlsOf(*image).at(0), {C, D, D_REORDERED});
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.added, 1u);
  EXPECT_EQ(r.skipped, 2u);
  const Look look(r.bytes);
  EXPECT_EQ(look("select LinkageFormula from LinkageFormulaListInfo order by ID"), (Rows{{C_REORDERED}, {D}}));
}

// A malformed formula never goes into the database, not even when the
// control already holds its text; each entry of one is counted.
TEST(DbInsert, MalformedFormulasAreNotWritten) {
  const std::string held = vostrel::test::MALFORMED[0].text;
  const auto image = open(makeDb(std::string(SCHEMA) + "insert into ControlInfo values (1, 'П');" +
                                 "insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (1, '" + held +
                                 "');"));
  Strings list = vostrel::test::malformedTexts();
  const std::size_t n = list.size();
  list.insert(list.end(), {A, vostrel::test::WELL_FORMED_X, held, A});
  const Inserted r = applyInserts(*image, controlsOf(*image).at(0), list);
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.added, 2u);
  EXPECT_EQ(r.skipped, 1u);
  EXPECT_EQ(r.malformed, n + 1);
  const Look look(r.bytes);
  EXPECT_EQ(look.integrity(), "ok");
  EXPECT_EQ(look("select LinkageFormula from LinkageFormulaListInfo order by ID"),
            (Rows{{held}, {A}, {vostrel::test::WELL_FORMED_X}}));
}

// A write that adds nothing still gives the whole file, unchanged in content.
TEST(DbInsert, EverythingPresentGivesTheFileAgain) {
  const Bytes before = twoControls();
  const auto image = open(before);
  const Inserted r = applyInserts(*image, controlsOf(*image)[1], {B, B});
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.added, 0u);
  EXPECT_EQ(r.skipped, 2u);
  EXPECT_EQ(formulaRows(r.bytes), formulaRows(before));
}

// The identifier goes back with its own type: a text "1" is not the
// integer 1, neither when looking for present formulas nor in new rows.
TEST(DbInsert, ControlIdentifierKeepsItsType) {
  struct Case {
    const char* id;  // as SQL
    const char* type;
    const char* shown;
  };
  const Case cases[] = {
      {"1", "integer", "1"},     {"'1'", "text", "1"}, {"1.5", "real", "1.5"},
      {"x'01'", "blob", "\x01"}, {"''", "text", ""},   {"x''", "blob", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto image =
        open(makeDb(std::string(SCHEMA) + "insert into ControlInfo values (" + c.id + ", 'П');" +
                    "insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (" +
                    (std::string(c.type) == "integer" ? "'1'" : "1") + ", '" + A + "');"));
    const Control control = controlsOf(*image).at(0);
    const Inserted r = applyInserts(*image, control, {A, B});
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.added, 2u) << "A belongs to a control of another type";
    const Look look(r.bytes);
    EXPECT_EQ(
        look("select typeof(ControlID), ControlID, LinkageFormula from LinkageFormulaListInfo where ID > 1"),
        (Rows{{c.type, c.shown, A}, {c.type, c.shown, B}}));
    EXPECT_EQ(readControl(*image, control).formulas, (Strings{A, B}));
  }
}

TEST(DbInsert, MissingFormulaTableWritesNothing) {
  const Bytes before = makeDb(R"(
    create table ControlInfo(ControlID, ControlName);
    insert into ControlInfo values (1, 'Прибор');
  )");
  const auto image = open(before);
  const Inserted r = applyInserts(*image, controlsOf(*image)[0], {A});
  EXPECT_EQ(r.failure,
            "В базе нет таблицы LinkageFormulaListInfo, формулы некуда записать "
            "(SQLite: no such table: LinkageFormulaListInfo). Ничего не записано.");
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_EQ(r.added, 0u);
  EXPECT_EQ(imageBytes(*image), before);
}

// Failures inside the transaction: the insert itself refused (a column
// without default, a trigger that aborts on the second formula), a table
// without the columns. Every one rolls back what went in before it.
TEST(DbInsert, FailedInsertRollsBackEverything) {
  struct Case {
    const char* name;
    const char* table;
    const char* failure;
  };
  const std::string control =
      "create table ControlInfo(ControlID, ControlName); insert into ControlInfo values (1, 'П');";
  const Case cases[] = {
      {"not null",
       "create table LinkageFormulaListInfo(ControlID, LinkageFormula, GasLinkage, Zone not null);",
       "Не удалось добавить формулу 01203001010100=0120300205011E в LinkageFormulaListInfo "
       "(SQLite: NOT NULL constraint failed: LinkageFormulaListInfo.Zone). Ничего не записано."},
      {"trigger",
       "create table LinkageFormulaListInfo(ControlID, LinkageFormula, GasLinkage);"
       "create trigger refuse before insert on LinkageFormulaListInfo when new.LinkageFormula like '%+%' "
       "begin select raise(abort, 'только простые формулы'); end;",
       "Не удалось добавить формулу 01203003010100+01203004010100=0120300305011E в LinkageFormulaListInfo "
       "(SQLite: только простые формулы). Ничего не записано."},
      {"no column", "create table LinkageFormulaListInfo(ControlID, LinkageFormula);",
       "Не удалось записать формулы в базу "
       "(SQLite: table LinkageFormulaListInfo has no column named GasLinkage). Ничего не записано."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes before = makeDb(control + c.table);
    const auto image = open(before);
    const Inserted r = applyInserts(*image, controlsOf(*image)[0], {A, C});
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(query(image->handle(), "select count(*) from LinkageFormulaListInfo"), Rows{{"0"}});
    EXPECT_EQ(imageBytes(*image), before);
    // No transaction is left open.
    EXPECT_EQ(sqlite3_get_autocommit(image->handle()), 1);
  }
}

// An index whose entry no longer matches its row: the quick check at the
// opening passes it, the whole check of the new file does not, and the
// image goes back to what it was.
TEST(DbInsert, NewFileFailingTheWholeCheckIsNotGiven) {
  Bytes bytes = makeDb(std::string(SCHEMA) + R"(
    create index ByFormula on LinkageFormulaListInfo(LinkageFormula);
    insert into ControlInfo values (1, 'П');
    insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (1, 'zzzz-index-entry');
  )");
  // The last copy of the text is the index's entry: change its last letter
  // in place, size and order kept.
  const std::string text = "zzzz-index-entry";
  const auto at = std::find_end(bytes.begin(), bytes.end(), text.begin(), text.end());
  ASSERT_NE(at, bytes.end());
  *(at + text.size() - 1) = 'z';
  {
    const Look look(bytes);
    ASSERT_EQ(look("pragma quick_check"), Rows{{"ok"}});
    ASSERT_NE(look.integrity(), "ok");
  }

  const auto image = open(bytes);
  const Bytes before = imageBytes(*image);
  const Inserted r = applyInserts(*image, controlsOf(*image)[0], {A});
  const std::string head = "Новая база не прошла проверку целостности (SQLite: ";
  EXPECT_EQ(r.failure.substr(0, head.size()), head) << r.failure;
  EXPECT_TRUE(r.failure.ends_with("). Ничего не записано.")) << r.failure;
  EXPECT_TRUE(r.bytes.empty());
  EXPECT_EQ(r.added, 0u);
  EXPECT_EQ(imageBytes(*image), before);
  EXPECT_EQ(readControl(*image, controlsOf(*image)[0]).formulas, Strings{"zzzz-index-entry"});
  EXPECT_EQ(query(image->handle(), "select count(*) from LinkageFormulaListInfo"), Rows{{"1"}});
}

// A file in write-ahead-log mode opens, and the new file keeps the mode.
TEST(DbInsert, WriteAheadLogFileKeepsItsMode) {
  Bytes bytes = makeDb(std::string(SCHEMA) + "insert into ControlInfo values (1, 'П');");
  bytes[18] = bytes[19] = 2;
  const auto image = open(bytes);
  const Inserted r = applyInserts(*image, controlsOf(*image).at(0), {A});
  ASSERT_EQ(r.failure, "");
  ASSERT_GT(r.bytes.size(), 100u);
  EXPECT_EQ(r.bytes[18], 2);
  EXPECT_EQ(r.bytes[19], 2);
  Bytes legacy = r.bytes;
  legacy[18] = legacy[19] = 1;
  EXPECT_EQ(formulaRows(legacy), (Rows{{"1", "integer", "1", A, "integer", "0", "нет"}}));
}

}  // namespace
}  // namespace vostrel::db

namespace vostrel::db {
namespace {

using namespace test;

// Two controls, each one panel: control 1 has panel 01's devices, control
// 2 panel 02's. The list holds formulas of each panel, one naming both, and
// one of panel 03, which no control has.
constexpr const char* P01 = "01203001010100=0120300205011E";
constexpr const char* P02 = "02203001010100=0220300205011E";
constexpr const char* P02B = "02103001010100=0210300305011E";
constexpr const char* BOTH = "01203001010100=0220300205011E";
constexpr const char* P03 = "03203001010100=0320300205011E";

Bytes twoPanels(const std::string& more = "") {
  return makeDb(std::string(SCHEMA) + R"(
    insert into ControlInfo values (1, 'ППКП 01'), (2, 'ППКП 02'), (3, 'Новый');
    insert into LoopInfo values (11, 1), (12, 1), (21, 2);
    insert into LoopListInfo values (11, '0110300101', 'Датчик'), (12, '0120300205', ''),
                                    (21, '0220300101', 'Датчик 2');
  )" + more);
}

TEST(DbInsertPanels, EachControlTakesTheFormulasOfItsPanel) {
  const std::vector<std::string> list{P01, P02, BOTH, P03, P02B, P02};
  const auto image = open(twoPanels());
  const std::vector<Control> controls = controlsOf(*image);
  struct Case {
    std::size_t control;
    std::vector<std::string> written;
    std::size_t shared, other;
    std::vector<std::string> otherPanels;
  };
  const Case cases[] = {
      {0, {P01, BOTH}, 1, 4, {"02", "03"}},
      {1, {P02, BOTH, P02B}, 1, 2, {"01", "03"}},
      // A control without devices (a new project) takes every formula.
      {2, {P01, P02, BOTH, P03, P02B}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    const auto fresh = open(twoPanels());
    const Inserted r = applyInserts(*fresh, controlsOf(*fresh).at(c.control), list);
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r.added, c.written.size());
    EXPECT_EQ(r.shared, c.shared);
    EXPECT_EQ(r.otherPanel, c.other);
    EXPECT_EQ(r.otherPanels, c.otherPanels);
    EXPECT_EQ(readControl(*open(r.bytes), controls.at(c.control)).formulas, c.written);
  }
}

// Whatever the schema does at an insert beyond the insert itself is found
// before the new file is given: the image stays as it was.
TEST(DbInsertPanels, ATriggerThatChangesMoreIsRefused) {
  struct Case {
    const char* what;
    const char* trigger;
  };
  const Case cases[] = {
      {"deletes the control's own formulas",
       "create trigger t after insert on LinkageFormulaListInfo begin "
       "delete from LinkageFormulaListInfo where ControlID = new.ControlID and ID <> new.ID; end;"},
      {"deletes the new row",
       "create trigger t after insert on LinkageFormulaListInfo begin "
       "delete from LinkageFormulaListInfo where ID = new.ID; end;"},
      {"moves the new row to another control",
       "create trigger t after insert on LinkageFormulaListInfo begin "
       "update LinkageFormulaListInfo set ControlID = 2 where ID = new.ID; end;"},
      {"changes another table",
       "create trigger t after insert on LinkageFormulaListInfo begin "
       "update ControlInfo set ControlName = 'x'; end;"},
      {"adds a row to another control",
       "create trigger t after insert on LinkageFormulaListInfo when new.ControlID = 1 begin "
       "insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (2, new.LinkageFormula); end;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = twoPanels(
        std::string("insert into LinkageFormulaListInfo (ID, ControlID, LinkageFormula) values (1, 1, '") + P01 +
        "');" + c.trigger);
    const auto image = open(bytes);
    const Bytes before = imageBytes(*image);
    const Inserted r = applyInserts(*image, controlsOf(*image).at(0), {BOTH});
    EXPECT_EQ(r.failure, "Схема базы изменила данные при вставке (триггер?). Ничего не изменено.");
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_EQ(imageBytes(*image), before);
  }
  // A trigger that only fills in the new row's own columns, and a counter
  // of AUTOINCREMENT, change nothing else.
  const auto image = open(makeDb(R"(
    create table ControlInfo(ControlID, ControlName);
    insert into ControlInfo values (1, 'П');
    create table LinkageFormulaListInfo(ID integer primary key autoincrement, ControlID, LinkageFormula text,
                                        GasLinkage integer, Remark text);
    insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (1, 'старая');
    create trigger fill after insert on LinkageFormulaListInfo begin
      update LinkageFormulaListInfo set Remark = 'новая' where ID = new.ID; end;
  )"));
  const Inserted r = applyInserts(*image, controlsOf(*image).at(0), {P01});
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(Look(r.bytes)("select LinkageFormula, Remark from LinkageFormulaListInfo order by ID"),
            (Rows{{"старая", "NULL"}, {P01, "новая"}}));
}

}  // namespace
}  // namespace vostrel::db
