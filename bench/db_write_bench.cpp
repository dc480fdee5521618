// Writing formulas into a data.db against SQLite's own bulk insert. Each
// iteration writes the same 10,000 new formulas into a database that holds
// 50,000 already, twice: as the tool does it (open the image with its quick
// check, list the controls, read the control's formulas, insert in one
// transaction, serialise, open the new bytes, check them whole and read
// every table back against what the old bytes held), and as
// plain SQLite does it at the least (load the image, one transaction of
// prepared inserts, serialise). The counter "vs_bulk_insert" is the tool's
// time over SQLite's (1 would be the tool as fast as the bare insert).
// "quick_check" and "integrity_check" are the shares of the tool's time
// that the two checks alone take on the same bytes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/exchange/db/control_db.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr int PRESENT = 50000;
constexpr int NEW = 10000;

// A formula of one to three triggers and one or two actions, different for
// every n.
std::string formula(int n) {
  char t[96];
  const int zone = 1 + n % 97, addr = 1 + (n / 97) % 250, more = n / (97 * 250);
  std::snprintf(t, sizeof t, "012%02d%03d010100+012%02d%03d010100=012%02d%03d05011E+0120%d%03d050100", zone,
                addr, zone, (addr + 1) % 250 + 1, zone, addr, more % 10, (n / 7) % 1000);
  return t;
}

sqlite3* memoryDb() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  return db;
}

void run(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
    std::abort();
  }
}

Bytes serialize(sqlite3* db) {
  sqlite3_int64 size = 0;
  unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
  Bytes bytes(data, data + size);
  sqlite3_free(data);
  return bytes;
}

void load(sqlite3* db, const Bytes& bytes) {
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  std::memcpy(copy, bytes.data(), bytes.size());
  sqlite3_deserialize(db, "main", copy, bytes.size(), bytes.size(),
                      SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
}

// ControlConfig's tables, two controls, the formulas spread over both.
const Bytes& dataDb() {
  static const Bytes bytes = [] {
    sqlite3* db = memoryDb();
    run(db, R"(
      create table ControlInfo(ControlID integer, ControlName text);
      create table LinkageFormulaListInfo(ID integer primary key, ControlID integer, LinkageFormula text,
                                          GasLinkage integer, Remark text default '');
      create table LoopInfo(LoopID integer, ControlID integer);
      create table LoopListInfo(LoopID integer, DeviceUC text, DeviceCC text);
      insert into ControlInfo values (1, 'Корпус 1'), (2, 'Корпус 2');
      begin;
    )");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db, "insert into LinkageFormulaListInfo (ControlID,LinkageFormula,GasLinkage) values (?,?,0)", -1,
        &st, nullptr);
    for (int i = 0; i < PRESENT; ++i) {
      const std::string f = formula(NEW + i);
      sqlite3_bind_int(st, 1, 1 + i % 2);
      sqlite3_bind_text(st, 2, f.data(), static_cast<int>(f.size()), SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    run(db, "commit");
    Bytes out = serialize(db);
    sqlite3_close(db);
    return out;
  }();
  return bytes;
}

const std::vector<std::string>& newFormulas() {
  static const std::vector<std::string> formulas = [] {
    std::vector<std::string> out;
    for (int i = 0; i < NEW; ++i) out.push_back(formula(i));
    return out;
  }();
  return formulas;
}

Bytes toolWrite(const Bytes& file) {
  using namespace vostrel::db;
  Opened opened = openImage(file);
  const Controls controls = listControls(*opened.image);
  Inserted r = applyInserts(*opened.image, controls.controls.front(), newFormulas());
  if (!r.failure.empty() || r.added != NEW) std::abort();
  return std::move(r.bytes);
}

Bytes bulkInsert(const Bytes& file) {
  sqlite3* db = memoryDb();
  load(db, file);
  run(db, "begin");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(
      db, "insert into LinkageFormulaListInfo (ControlID,LinkageFormula,GasLinkage) values (?,?,0)", -1, &st,
      nullptr);
  sqlite3_bind_int(st, 1, 1);
  for (const std::string& f : newFormulas()) {
    sqlite3_bind_text(st, 2, f.data(), static_cast<int>(f.size()), SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  run(db, "commit");
  Bytes out = serialize(db);
  sqlite3_close(db);
  return out;
}

// One of SQLite's checks over bytes loaded into a fresh connection.
double checkSeconds(const Bytes& file, const char* pragma) {
  sqlite3* db = memoryDb();
  load(db, file);
  const auto t0 = Clock::now();
  run(db, pragma);
  const std::chrono::duration<double> t = Clock::now() - t0;
  sqlite3_close(db);
  return t.count();
}

void writeFormulas(benchmark::State& state) {
  const Bytes& file = dataDb();
  std::chrono::duration<double> tool{0}, bulk{0};
  double quick = 0, whole = 0;
  std::size_t size = 0;
  bool toolFirst = false;
  for (auto _ : state) {
    // In turns, so that neither always finds the memory the other freed.
    Bytes written;
    std::chrono::duration<double> ours{0};
    const auto t0 = Clock::now();
    if (toolFirst) written = toolWrite(file);
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(bulkInsert(file).data());
    const auto t2 = Clock::now();
    if (!toolFirst) written = toolWrite(file);
    const auto t3 = Clock::now();
    ours = (t1 - t0) + (t3 - t2);
    bulk += t2 - t1;
    tool += ours;
    toolFirst = !toolFirst;
    state.SetIterationTime(ours.count());
    state.PauseTiming();
    quick += checkSeconds(file, "pragma quick_check");
    whole += checkSeconds(written, "pragma integrity_check");
    size = written.size();
    state.ResumeTiming();
  }
  state.counters["vs_bulk_insert"] = tool.count() / bulk.count();
  state.counters["quick_check"] = quick / tool.count();
  state.counters["integrity_check"] = whole / tool.count();
  state.counters["file_MB"] = static_cast<double>(size) / (1 << 20);
}

}  // namespace

BENCHMARK(writeFormulas)
    ->Name("dbWrite/10k formulas into 50k")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
