// "Find next" (F3) of the real main window on a 100 MB Text1, offscreen,
// beside the pure search (FindNext) of the same text held in memory: what
// the window adds on top of the search is reading the pane, selecting and
// scrolling. Target: each Find next well under a second; the ratio to the
// pure search shows what reading the pane in pieces costs.
//
//   build/bench/bench_window_find [--benchmark_filter=...]
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/search.h"

#include <benchmark/benchmark.h>

#include <QAction>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

using molvek::Text;
using molvek::TextView;

// Counts the "Not found..." boxes instead of showing them.
class CountingDialogs : public molvek::Dialogs {
 public:
  int messages = 0;
  QString AskInput(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  void ShowMessage(QWidget*, const QString&, const QString&) override { ++messages; }
  QString ChooseFile(QWidget*, molvek::FileDialogMode, const QString&) override { return {}; }
};

struct Fixture {
  Text text;
  CountingDialogs dialogs;
  molvek::ProgramState program;
  std::unique_ptr<molvek::FFrm> window;
  QAction* find_next = nullptr;

  Fixture() : text(molvek::bench::WordLinesWithMarker(100'000'000)) {
    window = std::make_unique<molvek::FFrm>(dialogs, program);
    window->show();
    QCoreApplication::processEvents();
    window->text1()->setText(text);
    find_next = window->findChild<QAction*>(QStringLiteral("CercMes"));
    if (find_next == nullptr) std::abort();
  }
};

// Made on first use; the window goes before the application.
std::unique_ptr<Fixture> shared;

Fixture& Shared() {
  if (!shared) shared = std::make_unique<Fixture>();
  return *shared;
}

struct FindCase {
  TextView what;
  bool match_case;
  bool whole_word;
  bool replace = false;  // replaced by itself, so that the text stays the same
};

constexpr FindCase kCaseSensitiveNearEnd{u"Marker-Word", true, false};
constexpr FindCase kCaseInsensitiveNearEnd{u"marker-WORD", false, false};
constexpr FindCase kCaseInsensitiveNextWord{u"CONCAT", false, false};
constexpr FindCase kCaseInsensitiveNotFound{u"Cattle", false, false};
constexpr FindCase kWholeWordNotFound{u"cat", true, true};
constexpr FindCase kReplaceNearEnd{u"Marker-Word", true, false, true};

// Find next in the window, from the start of Text1 each time.
void BM_WindowFindNext(benchmark::State& state, FindCase c) {
  Fixture& f = Shared();
  molvek::SearchState& search = f.program.Search;
  search = {};
  search.SearchPane = molvek::SearchPaneId::kText1;
  search.SearchText = Text(c.what);
  search.MatchCase = c.match_case;
  search.WholeWord = c.whole_word;
  search.ReplaceMode = c.replace;
  search.LastReplaceFields = {Text(c.what), {}, {}};
  const auto expected = molvek::FindNext(f.text, c.what, 0, {c.match_case, c.whole_word});
  for (auto _ : state) {
    state.PauseTiming();
    f.window->text1()->setSelection(0, 0);
    const int messages = f.dialogs.messages;
    state.ResumeTiming();
    f.find_next->trigger();
    state.PauseTiming();
    const bool shown = f.dialogs.messages != messages;
    const std::int64_t caret = expected ? *expected + (c.replace ? std::int64_t(c.what.size()) + 1 : 0) : 0;
    if (shown == expected.has_value() || f.window->text1()->selectionStart() != caret) std::abort();
    state.ResumeTiming();
  }
  if (f.window->text1()->length() != static_cast<std::int64_t>(f.text.size())) std::abort();
}

// The peer: the pure search of the same text, from its start.
void BM_PureFindNext(benchmark::State& state, FindCase c) {
  Fixture& f = Shared();
  for (auto _ : state) {
    benchmark::DoNotOptimize(molvek::FindNext(f.text, c.what, 0, {c.match_case, c.whole_word}));
  }
}

// For the record: one read of the whole pane.
void BM_PaneText(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(f.window->text1()->text());
}

// For the record: the whole pane read a piece at a time, as a search that finds nothing reads it.
void BM_PanePieces(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    const auto pieces = f.window->text1()->pieces();
    std::int64_t units = 0;
    for (std::int64_t at = 0; at < pieces->Size(); at += molvek::kSearchPieceUnits) {
      units += static_cast<std::int64_t>(
          pieces->Read(at, std::min(pieces->Size(), at + molvek::kSearchPieceUnits)).units.size());
    }
    benchmark::DoNotOptimize(units);
  }
}

#define FIND_PAIR(name, c)                                                                     \
  BENCHMARK_CAPTURE(BM_WindowFindNext, name, c)->Unit(benchmark::kMillisecond)->Iterations(5); \
  BENCHMARK_CAPTURE(BM_PureFindNext, name, c)->Unit(benchmark::kMillisecond)->Iterations(5)

FIND_PAIR(case_sensitive_near_end, kCaseSensitiveNearEnd);
FIND_PAIR(case_insensitive_near_end, kCaseInsensitiveNearEnd);
FIND_PAIR(case_insensitive_next_word, kCaseInsensitiveNextWord);
FIND_PAIR(case_insensitive_not_found, kCaseInsensitiveNotFound);
FIND_PAIR(whole_word_not_found, kWholeWordNotFound);
FIND_PAIR(replace_near_end, kReplaceNearEnd);
BENCHMARK(BM_PaneText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PanePieces)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  return molvek::bench::RunWidgetBenchmarks(argc, argv, [] { shared.reset(); });
}
