// Scanning a panel's configuration file against copying it: each iteration
// copies the file's bytes with memcpy, then scans them, and the counter
// "speed_vs_memcpy" is the copy's time over the scan's, both measured in the
// same run (1 would be a scan as fast as the copy). The file is 4 MiB of
// random bytes with device entries and 16,000 formulas spread through it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/exchange/cfg_scan.h"

namespace {

constexpr std::size_t FILE_SIZE = 4 << 20;
constexpr int FORMULAS = 16000;
constexpr int ENTRIES = 2000;

struct Random {
  std::uint32_t x = 2463534242u;
  std::uint32_t operator()() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

std::string term(Random& next, int zone, bool action) {
  char t[15];
  std::snprintf(t, sizeof t, "012%02d%03u%s%s", zone, 1 + next() % 250, action ? "05" : "01",
                action ? (next() % 4 ? "0100" : "011E") : "0100");
  return t;
}

// Formulas of one to three triggers and one or two actions, as an editor
// writes them; device entries with Cyrillic names; random bytes between.
const std::string& panelFile() {
  static const std::string file = [] {
    Random next;
    std::vector<std::string> items(FORMULAS + ENTRIES);
    std::size_t itemBytes = 0;
    for (int i = 0; i < FORMULAS + ENTRIES; ++i) {
      std::string& s = items[i];
      const int zone = 1 + static_cast<int>(next() % 99);
      if (i % 9 == 8) {
        s = {static_cast<char>(1 + next() % 250), 0, 0, 0, 0x0A};
        s += term(next, zone, false).substr(0, 10);
        s += static_cast<char>(12);
        s += "\xC4\xE0\xF2\xF7\xE8\xEA \xE7\xEE\xED\xE0";  // "Датчик зона"
        s += static_cast<char>('0' + zone % 10);
      } else {
        s = term(next, zone, false);
        for (unsigned n = next() % 3; n > 0; --n) s += (next() % 4 ? "+" : "x") + term(next, zone, false);
        s += "=" + term(next, zone, true);
        if (next() % 2) s += "+" + term(next, zone, true);
      }
      itemBytes += s.size();
    }
    const std::size_t gap = (FILE_SIZE - itemBytes) / (FORMULAS + ENTRIES);
    std::string out;
    out.reserve(FILE_SIZE);
    for (const std::string& s : items) {
      for (std::size_t n = gap / 2 + next() % gap; n > 0 && out.size() < FILE_SIZE; --n)
        out += static_cast<char>(next());
      if (out.size() + s.size() <= FILE_SIZE) out += s;
    }
    while (out.size() < FILE_SIZE) out += static_cast<char>(next());
    return out;
  }();
  return file;
}

// The same size of random bytes alone: what passing over binary costs.
const std::string& randomFile() {
  static const std::string file = [] {
    Random next;
    std::string out(FILE_SIZE, '\0');
    for (char& c : out) c = static_cast<char>(next());
    return out;
  }();
  return file;
}

template <class Scan>
void againstMemcpy(benchmark::State& state, Scan scan, const std::string& file = panelFile()) {
  using Clock = std::chrono::steady_clock;
  std::string copy(file.size(), '\0');
  std::chrono::duration<double> copying{0}, scanning{0};
  std::size_t found = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::memcpy(copy.data(), file.data(), file.size());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    const auto result = scan(file);
    benchmark::DoNotOptimize(result.data());
    const auto t2 = Clock::now();
    copying += t1 - t0;
    scanning += t2 - t1;
    found = result.size();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["speed_vs_memcpy"] = copying.count() / scanning.count();
  state.counters["found"] = static_cast<double>(found);
}

void devices(benchmark::State& state) { againstMemcpy(state, vostrel::parseCfgDevices); }
void formulas(benchmark::State& state) { againstMemcpy(state, vostrel::parseCfgFormulas); }
void randomOnly(benchmark::State& state) {
  againstMemcpy(state, [](std::string_view b) {
    auto f = vostrel::parseCfgFormulas(b);
    f.resize(f.size() + vostrel::parseCfgDevices(b).size());
    return f;
  }, randomFile());
}
void both(benchmark::State& state) {
  againstMemcpy(state, [](std::string_view b) {
    auto f = vostrel::parseCfgFormulas(b);
    f.resize(f.size() + vostrel::parseCfgDevices(b).size());
    return f;
  });
}

}  // namespace

BENCHMARK(devices)->Name("cfgScan/devices")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(formulas)->Name("cfgScan/formulas")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(both)->Name("cfgScan/devices+formulas")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(randomOnly)->Name("cfgScan/devices+formulas, random bytes only")->UseManualTime()->Unit(benchmark::kMillisecond);
