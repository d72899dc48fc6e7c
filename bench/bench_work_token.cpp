// What the cancellation token costs when nobody cancels: each long operation
// on 100 MB run with no Work installed (/token:0, as molvek-text and every
// small text in the window run) and under a Work with a stop flag and a
// progress function (/token:1, as the window's worker thread runs it), side
// by side. bench/README.md reports the ratio token / none.
//
//   build/bench/bench_work_token [--benchmark_filter=...]
#include "bench/big_text.h"
#include "platform/codec.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/replace.h"
#include "workbench/text/sort_orders.h"
#include "workbench/text/sort_paragraphs.h"
#include "workbench/text/work.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace molvek {
namespace {

const Text& Lines() {
  static const Text text = bench::ShortLines(bench::TextSizeFromEnvironment());
  return text;
}

const std::string& Bytes() {
  static const std::string bytes = EncodeText(Lines());
  return bytes;
}

// Runs `body` each iteration, under a Work when the benchmark's argument is 1.
template <typename Body>
void WithOrWithoutToken(benchmark::State& state, Body body) {
  std::atomic<bool> stop{false};
  std::atomic<std::int64_t> told{0};
  const Work work(stop, [&](std::int64_t done, std::int64_t) { told.store(done, std::memory_order_relaxed); });
  std::unique_ptr<WorkScope> scope;
  if (state.range(0) == 1) scope = std::make_unique<WorkScope>(work);
  for (auto _ : state) body();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Lines().size() * 2));
}

void BM_SortParagraphs(benchmark::State& state) {
  (void)Lines();
  WithOrWithoutToken(state, [] { benchmark::DoNotOptimize(SortParagraphs(Lines(), 1, SortOrder::kAscending)); });
}

void BM_SortNatural(benchmark::State& state) {
  (void)Lines();
  WithOrWithoutToken(state,
                     [] { benchmark::DoNotOptimize(SortBlocks(Lines(), 1, {.order = SortKind::kNatural})); });
}

void BM_RemoveLinesWith(benchmark::State& state) {
  (void)Lines();
  WithOrWithoutToken(state, [] { benchmark::DoNotOptimize(RemoveLinesWith(Lines(), u"LAZY")); });
}

void BM_ReplaceAll(benchmark::State& state) {
  (void)Lines();
  WithOrWithoutToken(state, [] { benchmark::DoNotOptimize(ReplaceAll(Lines(), u"fox", u"foxes")); });
}

// The codec has no Work of its own: the window gives it a progress callback,
// and the pieces it then decodes in are what this measures.
void BM_DecodeText(benchmark::State& state) {
  (void)Bytes();
  const bool pieces = state.range(0) == 1;
  for (auto _ : state) {
    if (pieces) {
      benchmark::DoNotOptimize(DecodeText(Bytes(), [](std::int64_t, std::int64_t) { return true; }));
    } else {
      benchmark::DoNotOptimize(DecodeText(Bytes()));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Bytes().size()));
}

void BM_EncodeText(benchmark::State& state) {
  (void)Lines();
  const bool pieces = state.range(0) == 1;
  for (auto _ : state) {
    if (pieces) {
      benchmark::DoNotOptimize(EncodeText(Lines(), [](std::int64_t, std::int64_t) { return true; }));
    } else {
      benchmark::DoNotOptimize(EncodeText(Lines()));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Lines().size() * 2));
}

// How long a sort takes to stop once cancelled `state.range(0)` ms after it
// started: from setting the stop flag to WorkCancelled caught (the blocks it
// had made are let go in between, as the exception leaves the sort).
void BM_CancelSort(benchmark::State& state) {
  (void)Lines();
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    const Work work(stop);
    std::chrono::steady_clock::time_point caught;
    std::thread sorting([&] {
      const WorkScope scope(work);
      try {
        benchmark::DoNotOptimize(SortParagraphs(Lines(), 1, SortOrder::kAscending));
      } catch (const WorkCancelled&) {
      }
      caught = std::chrono::steady_clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    const auto cancelled = std::chrono::steady_clock::now();
    stop = true;
    sorting.join();
    state.SetIterationTime(std::chrono::duration<double>(caught - cancelled).count());
  }
}

BENCHMARK(BM_CancelSort)
    ->ArgName("after_ms")
    ->Arg(300)
    ->Arg(700)
    ->Arg(1100)
    ->Arg(1500)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortParagraphs)->ArgName("token")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNatural)->ArgName("token")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveLinesWith)->ArgName("token")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAll)->ArgName("token")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeText)->ArgName("pieces")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeText)->ArgName("pieces")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvek

BENCHMARK_MAIN();
