// The selection edits, the neighbour-word swap and the paragraph sort on a
// 100 MB text of words and short lines, each beside a peer that does the
// least work of the same shape (a copy, std::reverse, a one-thread
// std::stable_sort of the lines by their upper-cased key), so that the ratio
// is what bench/README.md reports.
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"
#include "workbench/text/neighbour_word.h"
#include "workbench/text/selection_ops.h"
#include "workbench/text/sort_paragraphs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace molvek {
namespace {

constexpr std::size_t kTextSize = 100'000'000;

// Lines of one to three words of 1 to 9 letters; with `tabs`, some words are
// parted by a tab, which makes keys that lie between a line and its key.
Text MakeText(bool tabs) {
  std::mt19937 rng(2024);
  Text text;
  text.reserve(kTextSize + 64);
  while (text.size() < kTextSize) {
    for (std::size_t w = 1 + rng() % 3; w > 0; --w) {
      for (std::size_t k = 1 + rng() % 9; k > 0; --k) {
        const unsigned c = rng() % 52;
        text += static_cast<char16_t>(c < 26 ? u'a' + c : u'A' + c - 26);
      }
      if (w > 1) text += tabs && rng() % 4 == 0 ? u'\t' : u' ';
    }
    text += kLineBreak;
  }
  return text;
}

const Text& Words() {
  static const Text text = MakeText(false);
  return text;
}

const Text& WordsWithTabs() {
  static const Text text = MakeText(true);
  return text;
}

void Report(benchmark::State& state, const Text& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_PeerCopy(benchmark::State& state) {
  const Text& text = Words();
  for (auto _ : state) benchmark::DoNotOptimize(Text(text));
  Report(state, Words());
}

void BM_PeerReverse(benchmark::State& state) {
  const Text& text = Words();
  for (auto _ : state) benchmark::DoNotOptimize(Text(text.rbegin(), text.rend()));
  Report(state, Words());
}

void BM_SwapTwoWords(benchmark::State& state) {
  const Text& text = Words();
  for (auto _ : state) benchmark::DoNotOptimize(SwapTwoWords(text));
  Report(state, Words());
}

void BM_ReverseText(benchmark::State& state) {
  const Text& text = Words();
  for (auto _ : state) benchmark::DoNotOptimize(ReverseText(text));
  Report(state, Words());
}

void BM_ReverseGroups(benchmark::State& state) {
  const Text& text = Words();
  for (auto _ : state) benchmark::DoNotOptimize(ReverseGroups(text, state.range(0)));
  Report(state, Words());
}

void BM_SwapWithNeighbourWord(benchmark::State& state) {
  // "ab" begins many words, so many lines are rewritten.
  const Text& text = Words();
  for (auto _ : state)
    benchmark::DoNotOptimize(SwapWithNeighbourWord(text, u"ab", static_cast<NeighbourWord>(state.range(0))));
  Report(state, Words());
}

// One thread, the plain order by upper-cased trimmed line: what a simple
// stable sort of the lines costs.
void BM_PeerStableSortLines(benchmark::State& state) {
  (void)Words();
  for (auto _ : state) {
    std::vector<TextView> lines;
    LineWalker walker(Words());
    for (TextView line; walker.Next(line);) lines.push_back(line);
    Text upper = ToUpper(Words());
    std::vector<std::pair<TextView, std::size_t>> keys;
    keys.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      keys.emplace_back(TextView(upper).substr(lines[i].data() - Words().data(), lines[i].size()), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Text out;
    out.reserve(Words().size());
    for (const auto& k : keys) out.append(lines[k.second]).append(kLineBreak);
    benchmark::DoNotOptimize(out);
  }
  Report(state, Words());
}

void BM_SortParagraphs(benchmark::State& state) {
  const Text& text = state.range(2) ? WordsWithTabs() : Words();  // made before the timing
  for (auto _ : state) {
    benchmark::DoNotOptimize(SortParagraphs(text, state.range(0), static_cast<SortOrder>(state.range(1))));
  }
  Report(state, text);
}

BENCHMARK(BM_PeerCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerReverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapTwoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseGroups)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapWithNeighbourWord)->ArgName("next")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerStableSortLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortParagraphs)
    ->ArgNames({"N", "descending", "tabs"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({3, 0, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace molvek

BENCHMARK_MAIN();
