// What a screen reader asks of a pane, on a big generated text of CR LF
// lines with the caret near its end, each beside the same question to a
// pane of 1,000 characters:
//
//   character count        QAccessibleTextInterface::characterCount
//   line at the caret      textAtOffset(caret, LineBoundary)
//   caret offset           cursorPosition
//   word at the caret      textAtOffset(caret, WordBoundary)
//   keystroke + paint      a key near the end, with a listener taking the
//                          pane's events vs with none (as bench_pane)
//   setText                the whole text into a new pane, with a listener
//                          (which is told the whole text) vs with none
//
// The first question after a text is set builds the editor's line index
// once (first_ms); the figures are the questions after it.
//
// The text is 100 MB unless MOLVEK_BENCH_MB says otherwise; see bench/README.md.
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneAccessible.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>

namespace molvek {
namespace {

using bench::PaintCounter;
using bench::TypeKey;
using bench::WaitForPaint;

struct ShownPane {
  std::unique_ptr<Pane> pane = std::make_unique<Pane>();
  PaintCounter paints;
  double first_ms = 0;  // the first question: the line index is built
};

// A pane shown with `text`, the caret inside a line 1,000 characters before the end.
std::unique_ptr<ShownPane> MakePane(const Text& text) {
  auto shown = std::make_unique<ShownPane>();
  shown->pane->setText(text);
  shown->pane->resize(900, 700);
  qobject_cast<QAbstractScrollArea*>(shown->pane->editorWidget())->viewport()->installEventFilter(&shown->paints);
  shown->pane->show();
  WaitForPaint(shown->paints, 0);
  const auto length = static_cast<std::int64_t>(text.size());
  const std::int64_t caret = std::max<std::int64_t>(0, length - 1000);
  QElapsedTimer first;
  first.start();
  shown->pane->setSelection(caret - caret % 10 + 3, 0);
  shown->first_ms = static_cast<double>(first.nsecsElapsed()) / 1e6;
  return shown;
}

struct Shared {
  Text text = bench::NumberedLines(bench::TextSizeFromEnvironment());
  std::unique_ptr<ShownPane> big = MakePane(text);
  std::unique_ptr<ShownPane> small = MakePane(bench::NumberedLines(1000));
};
std::unique_ptr<Shared> shared;

ShownPane& PaneFor(const benchmark::State& state) {
  if (!shared) shared = std::make_unique<Shared>();
  return state.range(0) == 0 ? *shared->big : *shared->small;
}

QAccessibleTextInterface* TextOf(ShownPane& shown) {
  return QAccessible::queryAccessibleInterface(shown.pane->editorWidget())->textInterface();
}

void Label(benchmark::State& state, ShownPane& shown) {
  state.SetLabel(state.range(0) == 0 ? "big pane" : "1,000 characters");
  state.counters["first_ms"] = shown.first_ms;
  state.counters["MB"] = static_cast<double>(shown.pane->length()) / 1e6;
}

void BM_AccessibleCharacterCount(benchmark::State& state) {
  ShownPane& shown = PaneFor(state);
  QAccessibleTextInterface* text = TextOf(shown);
  for (auto _ : state) benchmark::DoNotOptimize(text->characterCount());
  Label(state, shown);
}
BENCHMARK(BM_AccessibleCharacterCount)->ArgName("small")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AccessibleLineAtCaret(benchmark::State& state) {
  ShownPane& shown = PaneFor(state);
  QAccessibleTextInterface* text = TextOf(shown);
  int start = 0;
  int end = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end));
  Label(state, shown);
}
BENCHMARK(BM_AccessibleLineAtCaret)->ArgName("small")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AccessibleCursorPosition(benchmark::State& state) {
  ShownPane& shown = PaneFor(state);
  QAccessibleTextInterface* text = TextOf(shown);
  for (auto _ : state) benchmark::DoNotOptimize(text->cursorPosition());
  Label(state, shown);
}
BENCHMARK(BM_AccessibleCursorPosition)->ArgName("small")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AccessibleWordAtCaret(benchmark::State& state) {
  ShownPane& shown = PaneFor(state);
  QAccessibleTextInterface* text = TextOf(shown);
  int start = 0;
  int end = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(text->textAtOffset(text->cursorPosition(), QAccessible::WordBoundary, &start, &end));
  Label(state, shown);
}
BENCHMARK(BM_AccessibleWordAtCaret)->ArgName("small")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A listener that reads what a screen reader reads from each event.
int told = 0;
void CountEvent(QAccessibleEvent* event) {
  if (event->type() == QAccessible::TextInserted)
    told += static_cast<int>(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted().size());
  else ++told;
}

// A key near the end of the big pane, with its paint, each on a line of its
// own (a line that grew would paint slower); `listening` sets a listener, so
// the pane notes and sends every change and caret move.
void TypeNearTheEnd(benchmark::State& state, bool listening) {
  ShownPane& shown = PaneFor(state);
  SetPaneAccessibilityListener(listening ? CountEvent : nullptr);
  told = 0;
  QWidget* editor = shown.pane->editorWidget();
  // Lines of ten units; the two runs type on lines of their own.
  std::int64_t line = shown.pane->selectionStart() - (listening ? 3 : 2003);
  auto next_line = [&] {
    shown.pane->setSelection(line + 3, 0);
    line -= 10;
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  next_line();
  int before = shown.paints.paints;
  TypeKey(editor, Qt::Key_X, "x");  // the buffer's gap moves here first
  WaitForPaint(shown.paints, before);
  for (auto _ : state) {
    state.PauseTiming();
    next_line();
    before = shown.paints.paints;
    state.ResumeTiming();
    TypeKey(editor, Qt::Key_X, "x");
    WaitForPaint(shown.paints, before);
  }
  SetPaneAccessibilityListener(nullptr);
  state.counters["events"] = told;
  Label(state, shown);
}

void BM_KeystrokeListened(benchmark::State& state) { TypeNearTheEnd(state, true); }
BENCHMARK(BM_KeystrokeListened)
    ->ArgName("small")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime();

void BM_PeerKeystrokeUnlistened(benchmark::State& state) { TypeNearTheEnd(state, false); }
BENCHMARK(BM_PeerKeystrokeUnlistened)
    ->ArgName("small")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime();

// The whole text into a new pane; `listening` sets a listener, which is told
// the text that goes and the whole text that comes.
void SetTextInto(benchmark::State& state, bool listening) {
  if (!shared) shared = std::make_unique<Shared>();
  told = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto pane = std::make_unique<Pane>();
    pane->setText(u"before");
    SetPaneAccessibilityListener(listening ? CountEvent : nullptr);
    state.ResumeTiming();
    pane->setText(shared->text);
    state.PauseTiming();
    SetPaneAccessibilityListener(nullptr);
    pane.reset();
    state.ResumeTiming();
  }
  state.counters["told_units"] = told;
}

void BM_SetTextListened(benchmark::State& state) { SetTextInto(state, true); }
BENCHMARK(BM_SetTextListened)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerSetTextUnlistened(benchmark::State& state) { SetTextInto(state, false); }
BENCHMARK(BM_PeerSetTextUnlistened)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace molvek

int main(int argc, char** argv) {
  return molvek::bench::RunWidgetBenchmarks(argc, argv, [] { molvek::shared.reset(); });
}
