// The Lines menu operations and the key-line extraction on a generated
// 100 MB text in CR LF form (about 1.3 M lines of words in mixed case, some
// accented, a TAB and an equals sign in some lines).
#include "workbench/text/fragments.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/replace.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <random>

namespace {

using molvek::Text;
using molvek::TextView;

// The text is built once, on the first call, and every benchmark here reads the same copy. The
// fixed seed and the plain remainders of rng(), instead of library distributions, give the same
// text on every run, so times stay comparable.
const Text& BigText() {
  static const Text text = [] {
    const TextView words[] = {u"alpha",   u"Beta", u"gamma", u"d\u00E9lta", u"KAPPA",      u"kappa", u"pi",
                              u"  sigma", u"tau",  u"x=y",   u"\ttab",      u"separators", u"Omega"};
    std::mt19937 rng(7);
    Text t;
    const std::size_t target = 50'000'000;  // units: 100 MB
    // The loop tests the size before it adds a line, so the text can pass the target by less than
    // one line. The longest line is nine times "separators" with a space each, plus CR LF: 9 * 11
    // + 2 = 101 units, which fits in the spare 256.
    t.reserve(target + 256);
    Text previous;
    while (t.size() < target) {
      Text line;
      // About one line in ten copies the one before it, which gives RemoveRepeatedLines neighbours
      // to find. A copy becomes the previous line in turn, so longer runs occur too. The first
      // line has nothing to copy.
      if (!previous.empty() && rng() % 10 == 0) {
        line = previous;  // a repeated neighbour now and then
      } else {
        // Two to nine words, each followed by one space. The search text "kappa pi" used below
        // therefore occurs wherever those two words are drawn in a row.
        for (std::size_t n = 2 + rng() % 8; n > 0; --n) {
          line += words[rng() % std::size(words)];
          line += u' ';
        }
      }
      t += line;
      t += u"\r\n";
      previous = std::move(line);
    }
    return t;
  }();
  return text;
}

// Times one operation over the whole text. The locale is set and the text is built before the
// loop, so neither is timed, while making and freeing each result is. The operation must return a
// Text by value.
template <typename Op>
void Run(benchmark::State& state, Op op) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const Text& text = BigText();
  for (auto _ : state) {
    Text result = op(text);
    benchmark::DoNotOptimize(result.data());
  }
  // The rate counts the input once, whatever the size of the result; InterleaveLines, which gets
  // the text twice, is counted the same way.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}

using namespace molvek;

void BM_InsertEmptyLines(benchmark::State& s) {
  Run(s, [](TextView t) { return InsertEmptyLines(t); });
}
void BM_OddLines(benchmark::State& s) {
  Run(s, [](TextView t) { return ExtractAlternateLines(t, LineParity::kOdd); });
}
void BM_EvenLines(benchmark::State& s) {
  Run(s, [](TextView t) { return ExtractAlternateLines(t, LineParity::kEven); });
}
void BM_CollectLinesWith(benchmark::State& s) {
  Run(s, [](TextView t) { return CollectLinesWith(t, u"kappa pi"); });
}
void BM_JoinLines(benchmark::State& s) {
  Run(s, [](TextView t) { return JoinLines(t); });
}
void BM_RemoveLeftSpaces(benchmark::State& s) {
  Run(s, [](TextView t) { return RemoveLeftSpaces(t); });
}
void BM_InterleaveLines(benchmark::State& s) {
  Run(s, [](TextView t) { return InterleaveLines(t, t); });
}
void BM_PrefixLines(benchmark::State& s) {
  Run(s, [](TextView t) { return PrefixLines(t, u"> "); });
}
void BM_SuffixLines(benchmark::State& s) {
  Run(s, [](TextView t) { return SuffixLines(t, u";"); });
}
void BM_RemoveLinesWith(benchmark::State& s) {
  Run(s, [](TextView t) { return RemoveLinesWith(t, u"kappa pi"); });
}
void BM_FragmentsBefore(benchmark::State& s) {
  Run(s, [](TextView t) { return FragmentsBefore(t, u"Omega"); });
}
void BM_FragmentsAfter(benchmark::State& s) {
  Run(s, [](TextView t) { return FragmentsAfter(t, u"Omega"); });
}
void BM_Column(benchmark::State& s) {
  // The same function as in BM_FragmentsBefore, here with a one-unit separator.
  Run(s, [](TextView t) { return FragmentsBefore(t, u"\t"); });
}
void BM_SwapAroundSeparator(benchmark::State& s) {
  Run(s, [](TextView t) { return SwapAroundSeparator(t, u"="); });
}
void BM_RemoveRepeatedLines(benchmark::State& s) {
  Run(s, [](TextView t) { return RemoveRepeatedLines(t); });
}
void BM_LineToColumn(benchmark::State& s) {
  Run(s, [](TextView t) { return ReplaceAll(t, u"separators", kLineBreak); });
}

// Each benchmark repeats for at least one second, so slow operations are averaged over more
// passes.
#define MOLVEK_LINES_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(1.0)
MOLVEK_LINES_BENCHMARK(BM_InsertEmptyLines);
MOLVEK_LINES_BENCHMARK(BM_OddLines);
MOLVEK_LINES_BENCHMARK(BM_EvenLines);
MOLVEK_LINES_BENCHMARK(BM_CollectLinesWith);
MOLVEK_LINES_BENCHMARK(BM_JoinLines);
MOLVEK_LINES_BENCHMARK(BM_RemoveLeftSpaces);
MOLVEK_LINES_BENCHMARK(BM_InterleaveLines);
MOLVEK_LINES_BENCHMARK(BM_PrefixLines);
MOLVEK_LINES_BENCHMARK(BM_SuffixLines);
MOLVEK_LINES_BENCHMARK(BM_RemoveLinesWith);
MOLVEK_LINES_BENCHMARK(BM_FragmentsBefore);
MOLVEK_LINES_BENCHMARK(BM_FragmentsAfter);
MOLVEK_LINES_BENCHMARK(BM_Column);
MOLVEK_LINES_BENCHMARK(BM_SwapAroundSeparator);
MOLVEK_LINES_BENCHMARK(BM_RemoveRepeatedLines);
MOLVEK_LINES_BENCHMARK(BM_LineToColumn);

}  // namespace

BENCHMARK_MAIN();
