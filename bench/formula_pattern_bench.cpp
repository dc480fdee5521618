// How the formula finder's cost grows with the text. Google Benchmark fits
// the growth (the "BigO" line: N means linear) and gives the spread around
// the fit ("RMS"); steady bytes per second across sizes is the same story.
// Spans rather than copied texts, so that only the scan is measured.
#include <benchmark/benchmark.h>

#include <string>

#include "core/model/formula_pattern.h"

namespace {

std::string repeatTo(const std::string& unit, std::size_t n) {
  std::string s;
  s.reserve(n + unit.size());
  while (s.size() < n) s += unit;
  s.resize(n);
  return s;
}

template <class Make>
void scan(benchmark::State& state, Make make) {
  const std::string text = make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vostrel::findFormulaSpans(text));
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void digitsOnly(benchmark::State& state) {
  scan(state, [](std::size_t n) { return std::string(n, '1'); });
}

void chainWithoutEquals(benchmark::State& state) {
  scan(state, [](std::size_t n) { return repeatTo("01203001010100x", n); });
}

void manyFormulas(benchmark::State& state) {
  scan(state, [](std::size_t n) { return repeatTo("01203001010100x01203002020100=0120300305011E ", n); });
}

void digitsThenEquals(benchmark::State& state) {
  scan(state, [](std::size_t n) { return std::string(n, '7') + "=01203003050100"; });
}

}  // namespace

BENCHMARK(digitsOnly)->RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Complexity();
BENCHMARK(chainWithoutEquals)->RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Complexity();
BENCHMARK(manyFormulas)->RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Complexity();
BENCHMARK(digitsThenEquals)->RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Complexity();

BENCHMARK_MAIN();
