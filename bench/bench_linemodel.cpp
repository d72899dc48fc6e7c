// The line model on a generated 100 MB text in CR LF form.
#include "bench/big_text.h"
#include "workbench/text/lines.h"

#include <benchmark/benchmark.h>

namespace {

// Generated on the first call and then shared, read-only, by the three benchmarks below. Each one
// calls this before its timing loop, so building the text is never part of a measured time.
const molvek::Text& BigText() {
  static const molvek::Text text = molvek::bench::ShortLines(100'000'000);
  return text;
}

void BM_CountLines(benchmark::State& state) {
  const auto& text = BigText();
  for (auto _ : state) benchmark::DoNotOptimize(molvek::CountLines(text));
  // size() counts UTF-16 units of two bytes each, so 50 million units are reported as 100 MB.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

void BM_WalkAllLines(benchmark::State& state) {
  const auto& text = BigText();
  for (auto _ : state) {
    // A walker is used up by one pass, so each iteration starts a new one.
    molvek::LineWalker walker(text);
    std::size_t total = 0;
    for (molvek::TextView line; walker.Next(line);) total += line.size();
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_WalkAllLines)->Unit(benchmark::kMillisecond);

void BM_LastIndexOf(benchmark::State& state) {
  const auto& text = BigText();
  for (auto _ : state) benchmark::DoNotOptimize(molvek::LastIndexOf(text, u"quick brown"));
}
BENCHMARK(BM_LastIndexOf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
