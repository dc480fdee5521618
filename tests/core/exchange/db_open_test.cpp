// Opening a file's bytes as a database image and listing its controls.
#include <gtest/gtest.h>

#include <memory>

#include "core/exchange/db/control_db.h"
#include "tests/core/exchange/db_fixture.h"

namespace vostrel::db {
namespace {

using namespace test;

constexpr const char* NOT_CONTROLCONFIG = "Это не похоже на базу ControlConfig (нет таблицы ControlInfo).";
constexpr const char* NO_CONTROL =
    "В базе ControlConfig нет ни одного прибора.\n\nСначала откройте/создайте проект с прибором в "
    "ControlConfig.";

Controls listOf(const Bytes& bytes) { return listControls(*open(bytes)); }

TEST(DbOpen, ControlsInTheDatabasesOrderWithTheirOwnTypes) {
  const Controls c = listOf(makeDb(std::string(SCHEMA) + R"(
    insert into ControlInfo values (7, 'Прибор <б> & 1'), ('2', NULL), (3.5, 42), (x'00ff', 'Блоб');
  )"));
  EXPECT_EQ(c.failure, "");
  ASSERT_EQ(c.controls.size(), 4u);
  EXPECT_EQ(c.controls[0].id, Value{std::int64_t{7}});
  EXPECT_EQ(c.controls[0].name, "Прибор <б> & 1");
  EXPECT_EQ(c.controls[1].id, Value{std::string("2")});
  EXPECT_EQ(c.controls[1].name, "") << "a NULL name is an empty text";
  EXPECT_EQ(c.controls[2].id, Value{3.5});
  EXPECT_EQ(c.controls[2].name, "42") << "names in text form";
  EXPECT_EQ(c.controls[3].id, (Value{Blob{0x00, 0xff}}));
}

TEST(DbOpen, WhatIsNoControlConfigDatabase) {
  const std::string noControls = std::string(SCHEMA);
  const std::string noTable = "create table Other(x); insert into Other values (1);";
  const std::string text = "Это текстовый файл, а не база данных SQLite.";
  EXPECT_EQ(listOf(makeDb(noControls)).failure, NO_CONTROL);
  EXPECT_EQ(listOf(makeDb(noTable)).failure, NOT_CONTROLCONFIG);
  EXPECT_EQ(listOf(Bytes(text.begin(), text.end())).failure, NOT_CONTROLCONFIG) << "no SQLite file";
  EXPECT_EQ(listOf(Bytes{}).failure, NOT_CONTROLCONFIG) << "an empty file";
  EXPECT_TRUE(listOf(Bytes{}).controls.empty());
}

// A table of several pages, then one of its pages overwritten: SQLite's
// check finds it when the file is opened, and nothing opens.
TEST(DbOpen, DamagedDatabaseIsRefusedNamingTheDamage) {
  std::string sql = std::string(SCHEMA) + "insert into ControlInfo values (1, 'Прибор');";
  for (int i = 0; i < 400; ++i)
    sql +=
        "insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (1, "
        "'012030010100=0120300205011E" +
        std::to_string(i) + "');";
  Bytes bytes = makeDb(sql);
  const std::size_t page = 4096;
  // Page 8: a leaf of the formula table, its header kept, its cells not.
  ASSERT_GT(bytes.size(), 9 * page);
  for (std::size_t i = 7 * page + 8; i < 8 * page; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);

  const Opened o = openImage(bytes);
  EXPECT_FALSE(o.image);
  const std::string head = "Файл базы повреждён, SQLite нашёл в нём ошибки (SQLite: ";
  ASSERT_EQ(o.failure.substr(0, head.size()), head) << o.failure;
  EXPECT_GT(o.failure.size(), head.size() + std::string("). Ничего не изменено.").size());
  EXPECT_TRUE(o.failure.ends_with("). Ничего не изменено.")) << o.failure;
  EXPECT_EQ(o.failure.find('\n'), std::string::npos) << "only the first line of the report";
}

// Only a file's start that claims SQLite and then breaks off is damage; a
// file that is no database at all opens and says so when asked.
TEST(DbOpen, CutShortDatabaseIsDamaged) {
  const Bytes whole = makeDb(SCHEMA);
  const Opened o = openImage(std::span(whole).first(200));
  EXPECT_FALSE(o.image);
  EXPECT_EQ(
      o.failure,
      "Файл базы повреждён, SQLite нашёл в нём ошибки (SQLite: database disk image is malformed). Ничего не "
      "изменено.");
}

// A schema record whose SQL does not parse: SQLite calls the schema
// malformed, yet the pages are whole, and the user is told it may as well be
// SQL the engine does not know.
TEST(DbOpen, SchemaThatDoesNotParseIsToldAsSuch) {
  const Opened o = openImage(makeDb(std::string(SCHEMA) + R"(
    create table Extra (a);
    pragma writable_schema = on;
    update sqlite_schema set sql = 'create table Extra (a))' where name = 'Extra';
  )"));
  EXPECT_FALSE(o.image);
  EXPECT_EQ(o.failure,
            "Схема базы не разобрана: в ней конструкция SQL, которой движок базы в Vostrel не знает, или запись "
            "схемы повреждена (SQLite: malformed database schema (Extra) - near \")\": syntax error). Ничего не "
            "изменено.");
}

TEST(DbOpen, FileAboveTheLimitIsNotRead) {
  // Never touched: the size alone decides.
  const std::size_t size = MAX_DB_BYTES + 1;
  const std::unique_ptr<std::uint8_t[]> huge(new std::uint8_t[size]);
  const Opened o = openImage(std::span<const std::uint8_t>(huge.get(), size));
  EXPECT_FALSE(o.image);
  EXPECT_EQ(
      o.failure,
      "Файл слишком большой для базы ControlConfig: 257 МБ (допускается до 256 МБ). Ничего не изменено.");
}

TEST(DbOpen, ImageIsAPrivateCopyWithDefensiveSettings) {
  Bytes bytes = makeDb(std::string(SCHEMA) + "insert into ControlInfo values (1, 'Прибор');");
  const auto image = open(bytes);
  std::fill(bytes.begin(), bytes.end(), 0);
  EXPECT_EQ(controlsOf(*image).size(), 1u) << "the caller's bytes may go away";

  int defensive = -1, trusted = -1;
  sqlite3_db_config(image->handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
  sqlite3_db_config(image->handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
  EXPECT_EQ(defensive, 1);
  EXPECT_EQ(trusted, 0);
  EXPECT_EQ(query(image->handle(), "pragma cell_size_check"), Rows{{"1"}});
  EXPECT_EQ(query(image->handle(), "pragma temp_store"), Rows{{"2"}});
  // Defensive: the schema cannot be written through the back door.
  EXPECT_NE(sqlite3_exec(image->handle(), "pragma writable_schema=1; delete from sqlite_schema", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(controlsOf(*image).size(), 1u);
}

TEST(DbOpen, AControlAskedOfAClosedImageIsToldSo) {
  EXPECT_EQ(IMAGE_CLOSED, "База уже закрыта.");
}

}  // namespace
}  // namespace vostrel::db
