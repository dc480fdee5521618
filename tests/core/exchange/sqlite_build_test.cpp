// The one SQLite the tool uses is the pinned amalgamation; make sure the
// build links that one and it works.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

TEST(SqliteBuild, IsThePinnedVersionAndOpensInMemory) {
  EXPECT_STREQ(sqlite3_libversion(), "3.45.3");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "select sqlite_version()", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "3.45.3");
  sqlite3_finalize(st);
  sqlite3_close(db);
}
