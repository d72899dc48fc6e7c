// The line model on a generated 100 MB text in CR LF form.
#include "workbench/text/lines.h"

#include <benchmark/benchmark.h>

namespace {

const molvek::Text& BigText() {
  static const molvek::Text text = [] {
    molvek::Text t;
    const std::size_t target = 100'000'000;
    t.reserve(target + 64);
    const molvek::Text lines[] = {u"the quick brown fox", u"", u"jumps over", u"the lazy d\u00F2g 12345", u"x"};
    for (std::size_t i = 0; t.size() < target; ++i) {
      t += lines[i % 5];
      t += u"\r\n";
    }
    return t;
  }();
  return text;
}

void BM_CountLines(benchmark::State& state) {
  const auto& text = BigText();
  for (auto _ : state) benchmark::DoNotOptimize(molvek::CountLines(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * 2));
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

void BM_WalkAllLines(benchmark::State& state) {
  const auto& text = BigText();
  for (auto _ : state) {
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
