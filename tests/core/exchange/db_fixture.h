// Databases for the tests, built with SQLite in memory and handed over as a
// file's bytes, and a look into bytes that the code under test wrote.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/db/control_db.h"

namespace vostrel::db::test {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::string>>;

// ControlConfig's four tables as far as the tool uses them, with a column
// of the tool's ignorance (Remark) whose default must apply to new rows.
inline constexpr const char* SCHEMA = R"(
  create table ControlInfo(ControlID, ControlName);
  create table LinkageFormulaListInfo(ID integer primary key, ControlID, LinkageFormula text,
                                      GasLinkage integer, Remark text default 'нет');
  create table LoopInfo(LoopID, ControlID);
  create table LoopListInfo(LoopID, DeviceUC, DeviceCC);
)";

// The rows of `sql` on an open connection, every value in text form, NULL
// as "NULL".
inline Rows query(sqlite3* db, std::string_view sql) {
  Rows rows;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &st, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db) << " in " << sql;
  while (st != nullptr && sqlite3_step(st) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      row.emplace_back(t ? std::string(t, sqlite3_column_bytes(st, i)) : "NULL");
    }
  }
  sqlite3_finalize(st);
  return rows;
}

// A database made by running `sql`, as the bytes of its file.
inline Bytes makeDb(std::string_view sql) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_int64 size = 0;
  unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
  Bytes bytes(data, data + size);
  sqlite3_free(data);
  sqlite3_close(db);
  return bytes;
}

// Opens a file's bytes on their own, independent of the code under test.
class Look {
 public:
  explicit Look(const Bytes& bytes) {
    sqlite3_open(":memory:", &db_);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size() + 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    EXPECT_EQ(sqlite3_deserialize(db_, "main", copy, bytes.size(), bytes.size() + 1,
                                  SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE),
              SQLITE_OK);
  }
  ~Look() { sqlite3_close(db_); }
  Rows operator()(std::string_view sql) const { return query(db_, sql); }
  std::string integrity() const {
    const Rows r = query(db_, "pragma integrity_check");
    return r.empty() ? "" : r[0][0];
  }

 private:
  sqlite3* db_ = nullptr;
};

inline std::unique_ptr<Image> open(const Bytes& bytes) {
  Opened o = openImage(bytes);
  EXPECT_EQ(o.failure, "");
  EXPECT_TRUE(o.image);
  return std::move(o.image);
}

// The controls of an image that must have some.
inline std::vector<Control> controlsOf(const Image& image) {
  Controls c = listControls(image);
  EXPECT_EQ(c.failure, "");
  return c.controls;
}

// The image as SQLite would now write it.
inline Bytes imageBytes(const Image& image) {
  sqlite3_int64 size = 0;
  unsigned char* data = sqlite3_serialize(image.handle(), "main", &size, 0);
  Bytes bytes(data, data + size);
  sqlite3_free(data);
  return bytes;
}

}  // namespace vostrel::db::test
