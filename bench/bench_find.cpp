// Find next on a 100 MB pane: case-sensitive and not, found near the end and
// not found at all. Each of ours runs beside its peer on the same text: the
// standard library's find for the exact search, and for the case-insensitive
// one the way the steps describe it (lower-case copies of the pane and the
// search text, then an exact find). Compare the pairs, not the bare times.
#include "bench/big_text.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/search.h"

#include <benchmark/benchmark.h>

#include <clocale>

namespace molvek {
namespace {

const Text& PaneText() {
  static const Text text = [] {
    std::setlocale(LC_ALL, "C.UTF-8");
    return bench::WordLinesWithMarker(100'000'000);
  }();
  return text;
}

constexpr TextView kNearEnd = u"Marker-Word";
constexpr TextView kNearEndOtherCase = u"marker-WORD";
constexpr TextView kMissing = u"Cattle";

void Report(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * PaneText().size() * sizeof(char16_t)));
}

// Ours: FindNext from the start of the pane.
void BM_Ours(benchmark::State& state, TextView what, bool match_case, bool whole_word) {
  const Text& text = PaneText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNext(text, what, 0, {.match_case = match_case, .whole_word = whole_word}));
  }
  Report(state);
}

// Peer of the case-sensitive search.
void BM_PeerExact(benchmark::State& state, TextView what) {
  const TextView text = PaneText();
  for (auto _ : state) benchmark::DoNotOptimize(text.find(what));
  Report(state);
}

// Peer of the case-insensitive search: lower-case copies, then an exact find.
void BM_PeerLoweredCopy(benchmark::State& state, TextView what) {
  const Text& text = PaneText();
  for (auto _ : state) {
    const Text lowered = ToLower(text);
    benchmark::DoNotOptimize(lowered.find(ToLower(what)));
  }
  Report(state);
}

BENCHMARK_CAPTURE(BM_Ours, case_sensitive_near_end, kNearEnd, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeerExact, case_sensitive_near_end, kNearEnd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ours, case_sensitive_not_found, kMissing, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeerExact, case_sensitive_not_found, kMissing)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Ours, case_insensitive_near_end, kNearEndOtherCase, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeerLoweredCopy, case_insensitive_near_end, kNearEndOtherCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ours, case_insensitive_not_found, kMissing, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeerLoweredCopy, case_insensitive_not_found, kMissing)->Unit(benchmark::kMillisecond);

// A whole word that stands inside many other words ("cat" in "concat",
// "caterpillar"): every candidate is tried and rejected.
BENCHMARK_CAPTURE(BM_Ours, whole_word_not_found, TextView(u"cat"), true, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvek

BENCHMARK_MAIN();
