// The transform buttons and the bracket count on a generated 100 MB text.
// Run: build/bench/bench_transforms (see bench/README.md).
#include "workbench/text/brackets.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/quoting.h"
#include "workbench/text/transforms_case.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <random>

namespace molvek {
namespace {

// 100 MB of prose-like CR LF lines: words of mixed case, some punctuation,
// quotes and brackets, blanks at some line ends and some empty lines.
const Text& BigText() {
  // Built once, on the first call, and kept until the program ends, so every benchmark reads the
  // same text.
  static const Text text = [] {
    // Counted in char16_t units, not bytes: 104,857,600 units take 209,715,200 bytes.
    constexpr std::size_t kSize = 100u << 20;
    static const char16_t* const kWords[] = {u"the",   u"Quick", u"brown", u"FOX",    u"jumps", u"over",
                                             u"lazy",  u"dog,",  u"it's",  u"\"hi\"", u"(a+b)", u"x=1.",
                                             u"well-", u"known", u"text",  u"line"};
    // The fixed seed gives the same text on each run, so times can be compared between runs.
    std::mt19937 rng(1);
    Text t;
    // The last line may start just below kSize. At most it adds 11 words of 5 units, 10 spaces, 2
    // trailing blanks and the line break, well within the 200 spare units, so the buffer never
    // grows.
    t.reserve(kSize + 200);
    while (t.size() < kSize) {
      // 0 to 11 words; 0 gives an empty line, or one of two blanks when the draw below adds them.
      const int words = static_cast<int>(rng() % 12);
      for (int w = 0; w < words; ++w) {
        if (w > 0) t += u' ';
        t += kWords[rng() % std::size(kWords)];
      }
      if (rng() % 4 == 0) t += u"  ";
      t += kLineBreak;
    }
    return t;
  }();
  return text;
}

// Times `transform` over the whole text. The result is made and destroyed inside the loop, so
// freeing its buffer is timed too.
template <class F>
void RunOnBigText(benchmark::State& state, F transform) {
  std::setlocale(LC_ALL, "C.UTF-8");
  // Fetched before the loop, so that generating the text on first use is not timed.
  const Text& text = BigText();
  for (auto _ : state) {
    auto result = transform(text);
    benchmark::DoNotOptimize(result);
  }
  // The rate is over the input's bytes, whatever the size of the result.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

// The floor: a copy of the text into a new buffer.
void BM_CopyText(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return Text(t); });
}
void BM_Lower(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return ToLower(t); });
}
void BM_Upper(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return ToUpper(t); });
}
void BM_SentenceCase(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return SentenceCase(t); });
}
void BM_TitleCase(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return TitleCase(t); });
}
void BM_ConcatBasic(benchmark::State& s) {
  // Made outside the lambda, so the tables' construction is not timed.
  const QuoteTables tables = StartUpQuoteTables();
  RunOnBigText(s, [&](TextView t) { return ConcatParagraph(t, tables, QuotingStyle::kBasic, false); });
}
void BM_ConcatPascalTrim(benchmark::State& s) {
  const QuoteTables tables = StartUpQuoteTables();
  // Both the style and the flag differ from BM_ConcatBasic, so the gap between the two times can't
  // be put down to either alone.
  RunOnBigText(s, [&](TextView t) { return ConcatParagraph(t, tables, QuotingStyle::kPascal, true); });
}
void BM_RemoveEmptyLines(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return RemoveEmptyLines(t); });
}
void BM_RemoveRightSpaces(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return RemoveRightSpaces(t); });
}
void BM_NumberLines(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return NumberLines(t); });
}
void BM_CountBrackets(benchmark::State& s) {
  RunOnBigText(s, [](TextView t) { return CountBrackets(t); });
}

constexpr auto kUnit = benchmark::kMillisecond;
BENCHMARK(BM_CopyText)->Unit(kUnit);
BENCHMARK(BM_Lower)->Unit(kUnit);
BENCHMARK(BM_Upper)->Unit(kUnit);
BENCHMARK(BM_SentenceCase)->Unit(kUnit);
BENCHMARK(BM_TitleCase)->Unit(kUnit);
BENCHMARK(BM_ConcatBasic)->Unit(kUnit);
BENCHMARK(BM_ConcatPascalTrim)->Unit(kUnit);
BENCHMARK(BM_RemoveEmptyLines)->Unit(kUnit);
BENCHMARK(BM_RemoveRightSpaces)->Unit(kUnit);
BENCHMARK(BM_NumberLines)->Unit(kUnit);
BENCHMARK(BM_CountBrackets)->Unit(kUnit);

}  // namespace
}  // namespace molvek

// Defines main, so it must stand outside the namespaces.
BENCHMARK_MAIN();
