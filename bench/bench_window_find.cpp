// "Find next" (F3) of the real main window on a 100 MB Text1, offscreen,
// beside the pure search (FindNext) of the same text held in memory: what
// the window adds on top of the search is reading the pane, selecting and
// scrolling (and, the pane being over the runner's threshold, handing the
// search to the runner's worker and waiting for it). Target: each Find next
// well under a second; the ratio to the pure search shows what reading the
// pane in pieces costs.
//
// BM_WindowFindGap: the worst gap of the event loop (a 5 ms timer) during a
// Find next of an absent text, case-sensitive, case-insensitive and by a
// pattern, and during a "Replace all" of a common word, run at once on the
// GUI thread (as before the runner took them: the threshold raised above the
// pane) and through the runner; and of a "Replace all" by a pattern, and of a
// common word by a longer one (undone after each run). Counters: gap_ms, the
// worst gap; done_ms, from the click to the result in the pane.
//
//   build/bench/bench_window_find [--benchmark_filter=...]
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFind.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/text/search.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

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
  molvek::OperationRunner* runner = nullptr;

  Fixture() : text(molvek::bench::WordLinesWithMarker(100'000'000)) {
    window = std::make_unique<molvek::FFrm>(dialogs, program);
    window->show();
    QCoreApplication::processEvents();
    window->text1()->setText(text);
    find_next = window->findChild<QAction*>(QStringLiteral("CercMes"));
    runner = window->findChild<molvek::OperationRunner*>();
    if (find_next == nullptr || runner == nullptr) std::abort();
  }

  // Runs the event loop until the window's work, if any, has ended and its
  // worker thread too.
  void WaitForWork() const {
    while (runner->isBusy() || runner->isWorkerRunning())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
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
    f.WaitForWork();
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

// The times at which a 5 ms timer of the event loop fired, in ms.
class Ticks {
 public:
  Ticks() {
    clock_.start();
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { at_.push_back(Now()); });
    timer_.start();
  }
  [[nodiscard]] double Now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
  // The longest time between two ticks that overlaps [from, to].
  [[nodiscard]] double WorstGap(double from, double to) const {
    double worst = 0;
    for (std::size_t i = 1; i < at_.size(); ++i) {
      if (at_[i] < from || at_[i - 1] > to) continue;
      worst = std::max(worst, at_[i] - at_[i - 1]);
    }
    return worst;
  }

 private:
  QElapsedTimer clock_;
  QTimer timer_;
  std::vector<double> at_;
};

void Spin(const Ticks& ticks, double ms) {
  const double until = ticks.Now() + ms;
  while (ticks.Now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

struct GapCase {
  TextView what;
  bool match_case = false;
  bool regex = false;
  bool replace_all = false;  // "Replace all" by the search text itself, so that the text stays the same
  TextView with = {};        // the replacement, when it is not the search text ("$0" for a pattern)
  bool undone = false;       // a replacement that changes the text, undone after each run (not timed)
};

constexpr GapCase kAbsentCaseSensitive{u"Cattle", true};
constexpr GapCase kAbsentCaseInsensitive{u"cattle", false};
constexpr GapCase kAbsentPattern{u"Cat+le\\d", false, true};
constexpr GapCase kReplaceAllCommonWord{u"the", true, false, true};
constexpr GapCase kReplaceAllPattern{u"\\bthe\\b", true, true, true, u"$0"};
constexpr GapCase kReplaceAllByLonger{u"the", true, false, true, u"these", true};

// The Find window on Text1, with the case's fields.
molvek::FFind* OpenFindWindow(Fixture& f, const GapCase& c) {
  f.window->text1()->editorWidget()->setFocus();
  f.window->findChild<QAction*>(QStringLiteral("OpCerc"))->trigger();
  auto* form = f.window->findChild<molvek::FFind*>();
  if (form == nullptr) std::abort();
  form->IdMot->setText(molvek::ToQString(c.what));
  if (form->OpMjMn->isChecked() != c.match_case) form->OpMjMn->click();
  if (form->OpRegex->isChecked() != c.regex) form->OpRegex->click();
  if (form->OpRpl->isChecked() != c.replace_all) form->OpRpl->click();
  form->EdRpl->setText(molvek::ToQString(c.with.empty() ? c.what : c.with));
  return form;
}

// Find next (or Replace all) at once or through the runner, with the worst gap of the event loop.
void BM_WindowFindGap(benchmark::State& state, GapCase c, bool at_once) {
  Fixture& f = Shared();
  f.program.Search = {};
  f.runner->setThreshold(at_once ? std::numeric_limits<std::int64_t>::max() : molvek::OperationRunner::kThreshold);
  molvek::FFind* form = OpenFindWindow(f, c);
  // An OK first, so that Find next has its search text and options.
  if (!c.replace_all) {
    form->OkCerc->click();
    f.WaitForWork();
  }
  double worst_gap = 0;
  double done_ms = 0;
  for (auto _ : state) {
    f.window->text1()->setSelection(0, 0);
    const int messages = f.dialogs.messages;
    Ticks ticks;
    Spin(ticks, 30);
    const double clicked = ticks.Now();
    if (c.replace_all) {
      form->BtRplAll->click();
    } else {
      f.find_next->trigger();
    }
    f.WaitForWork();
    const double done = ticks.Now();
    Spin(ticks, 30);
    worst_gap = std::max(worst_gap, ticks.WorstGap(clicked, done));
    done_ms += done - clicked;
    if (f.dialogs.messages != messages + 1) std::abort();  // "Not found..." or the count
    if (c.undone) {
      if (f.window->text1()->length() == static_cast<std::int64_t>(f.text.size())) std::abort();
      f.window->text1()->undo();
    }
  }
  if (f.window->text1()->length() != static_cast<std::int64_t>(f.text.size())) std::abort();
  form->close();  // and gone (it is deleted on close), so that the next case opens a new one
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f.runner->setThreshold(molvek::OperationRunner::kThreshold);
  state.counters["gap_ms"] = worst_gap;
  state.counters["done_ms"] = done_ms / static_cast<double>(state.iterations());
}

#define GAP_PAIR(name, c)                                                                                     \
  BENCHMARK_CAPTURE(BM_WindowFindGap, name##_at_once, c, true)->Unit(benchmark::kMillisecond)->Iterations(2); \
  BENCHMARK_CAPTURE(BM_WindowFindGap, name##_runner, c, false)->Unit(benchmark::kMillisecond)->Iterations(2)

GAP_PAIR(absent_case_sensitive, kAbsentCaseSensitive);
GAP_PAIR(absent_case_insensitive, kAbsentCaseInsensitive);
GAP_PAIR(absent_pattern, kAbsentPattern);
GAP_PAIR(replace_all_common_word, kReplaceAllCommonWord);
GAP_PAIR(replace_all_pattern, kReplaceAllPattern);
GAP_PAIR(replace_all_by_longer, kReplaceAllByLonger);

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
