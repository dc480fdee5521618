// Databases built to keep SQLite busy or to stand something else in for
// ControlConfig's tables: each is answered at once with a message.
#include <gtest/gtest.h>

#include "core/exchange/db/control_db.h"
#include "core/exchange/db_texts.h"
#include "tests/core/exchange/db_fixture.h"

namespace vostrel::db {
namespace {

using test::Bytes;
using test::makeDb;

// Views that never end, where the tables should be.
constexpr const char* ENDLESS = R"(
  create view ControlInfo as
    with recursive n(i) as (select 1 union all select i + 1 from n) select i as ControlID, 'п' as ControlName from n;
  create table Controls (ControlID, ControlName);
  insert into Controls values (1, 'П');
  create view LinkageFormulaListInfo as
    with recursive n(i) as (select 1 union all select i + 1 from n) select 1 as ControlID, 'F' || i as LinkageFormula from n;
)";

TEST(DbHostile, ViewsStandInForNoTable) {
  const Bytes bytes = makeDb(ENDLESS);
  const Opened opened = openImage(bytes);
  ASSERT_TRUE(opened.image) << opened.failure;
  const Controls found = listControls(*opened.image);
  EXPECT_TRUE(found.controls.empty());
  EXPECT_EQ(found.failure, NOT_CONTROLCONFIG);

  const Control control{std::int64_t{1}, "П"};
  const ControlContent content = readControl(*opened.image, control);
  EXPECT_TRUE(content.formulas.empty());
  EXPECT_NE(content.failure, "");
  const Inserted inserted = applyInserts(*opened.image, control, {"A=B"});
  EXPECT_TRUE(inserted.bytes.empty());
  EXPECT_NE(inserted.failure, "");
}

}  // namespace
}  // namespace vostrel::db
