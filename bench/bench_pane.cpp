// The pane widget on a big generated text of CR LF lines, each measurement
// beside a peer measured in the same run:
//
//   setText            Pane::setText            vs QScintilla as it comes: SCI_SETTEXT of the UTF-8 bytes
//                      (and then a first selection, which cuts the pane's position index up to it)
//   a document         PaneDocument::Load (a job's worker thread) and Pane::setDocument (the GUI
//                      thread), beside setText; into an empty pane and in place of a text
//   read back          Pane::text               vs QString::fromUtf8 of the same bytes
//   stored form        ToStored / FromStored    vs QString::toUtf8 / QString::fromUtf8
//   keystroke + paint  a key in the full pane   vs the same key in a pane of 1,000 characters,
//                      (start, middle, end)        and vs QScintilla as it comes (end only)
//
// The counters (the captions "L = " and "NL = ") are computed on every change,
// as the main window does. setText also reports its memory: the rise of the
// peak resident size per character of text.
//
// The text is 100 MB unless MOLVEK_BENCH_MB says otherwise; see bench/README.md.
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "platform/qt_text.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/PaneEditor.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/counters.h"

#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace molvek {
namespace {

using B = QsciScintillaBase;
using bench::PaintCounter;
using bench::TypeKey;
using bench::WaitForPaint;

// Numbered lines of 8 visible characters and CR LF; one line in 50 holds a
// lone CR or a lone LF, one in 40 an accented letter.
Text MakeText(std::size_t size) {
  constexpr std::size_t kLineUnits = 10;
  Text text = bench::NumberedLines(size);
  for (std::size_t i = 0; i < text.size() / kLineUnits; ++i) {
    if (i % 50 == 7) text[i * kLineUnits + 3] = i % 100 == 7 ? kCR : kLF;
    if (i % 40 == 3) text[i * kLineUnits + 5] = u'\u00E9';
  }
  return text;
}

// Resident and peak resident size in KiB (Linux); the peak can be reset.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
  return 0;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What the benchmarks share; made on first use, dropped before the application.
struct Shared {
  Text text = MakeText(bench::TextSizeFromEnvironment());
  std::string utf8 = ToQString(text).toUtf8().toStdString();  // lone CR and LF as they are
  std::unique_ptr<Pane> full;                                 // shown, with the whole text
  PaintCounter full_paints;
  Text captions;  // the last counter captions, as the window shows them
};
std::unique_ptr<Shared> shared;

Shared& Data() {
  if (!shared) shared = std::make_unique<Shared>();
  return *shared;
}

void ShowWithCounters(Pane& pane, PaintCounter& paints, Text& captions) {
  pane.resize(900, 700);
  static_cast<PaneEditor*>(pane.editorWidget())->viewport()->installEventFilter(&paints);
  QObject::connect(&pane, &Pane::textChanged, [&pane, &captions] {
    captions = LengthCaption(pane.length()) + u" " + LineCountCaption(pane.lineCount());
  });
  pane.show();
  WaitForPaint(paints, 0);
}

Pane& FullPane() {
  Shared& data = Data();
  if (!data.full) {
    data.full = std::make_unique<Pane>();
    data.full->setText(data.text);
    ShowWithCounters(*data.full, data.full_paints, data.captions);
  }
  return *data.full;
}

void SetMemoryCounters(benchmark::State& state, long before_kib, long peak_kib, std::size_t chars) {
  state.counters["peak_bytes_per_char"] =
      static_cast<double>(peak_kib - before_kib) * 1024.0 / static_cast<double>(chars);
  state.counters["MB"] = static_cast<double>(chars) / 1e6;
}

// ---- setText

// Pane::setText of the whole text into a new pane; with `select`, then the
// first position asked for (the middle), which counts the text up to it.
void MeasureSetText(benchmark::State& state, bool select) {
  const Text& text = Data().text;
  long before = 0;
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto pane = std::make_unique<Pane>();
    before = StatusKiB("VmRSS:");
    ResetPeak();
    state.ResumeTiming();
    pane->setText(text);
    if (select) {
      pane->setSelection(static_cast<std::int64_t>(text.size() / 2), 4);
      benchmark::DoNotOptimize(pane->selectionStart());
    }
    state.PauseTiming();
    peak = StatusKiB("VmHWM:");
    benchmark::DoNotOptimize(pane->length());
    pane.reset();
    state.ResumeTiming();
  }
  SetMemoryCounters(state, before, peak, text.size());
}

void BM_PaneSetText(benchmark::State& state) { MeasureSetText(state, false); }
BENCHMARK(BM_PaneSetText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PaneSetTextThenSelect(benchmark::State& state) { MeasureSetText(state, true); }
BENCHMARK(BM_PaneSetTextThenSelect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PeerScintillaSetText(benchmark::State& state) {
  const std::string& utf8 = Data().utf8;
  long before = 0;
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto editor = std::make_unique<QsciScintilla>();
    editor->setUtf8(true);
    before = StatusKiB("VmRSS:");
    ResetPeak();
    state.ResumeTiming();
    editor->SendScintilla(B::SCI_SETTEXT, utf8.c_str());
    state.PauseTiming();
    peak = StatusKiB("VmHWM:");
    editor.reset();
    state.ResumeTiming();
  }
  SetMemoryCounters(state, before, peak, Data().text.size());
}
BENCHMARK(BM_PeerScintillaSetText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- a document made off the GUI thread

// Pane::makeDocument and PaneDocument::Load of the whole text: the part a
// job's worker thread does (here, on this thread), beside setText's load.
void BM_PaneDocumentLoad(benchmark::State& state) {
  const Text& text = Data().text;
  Pane pane;
  for (auto _ : state) {
    std::shared_ptr<PaneDocument> document = pane.makeDocument();
    document->Load(text);
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaneDocumentLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Pane::setDocument of a loaded document: what is left for the GUI thread;
// with `select`, then a first selection, as BM_PaneSetTextThenSelect; with
// `replacing`, into a pane that holds the whole text already, whose document
// goes (no undo history keeps it).
void MeasureSetDocument(benchmark::State& state, bool select, bool replacing = false) {
  const Text& text = Data().text;
  qint64 select_ns = 0;  // the first selection alone
  for (auto _ : state) {
    state.PauseTiming();
    auto pane = std::make_unique<Pane>();
    if (replacing) pane->setText(text);
    std::shared_ptr<PaneDocument> document = pane->makeDocument();
    document->Load(text);
    state.ResumeTiming();
    pane->setDocument(*document);
    if (select) {
      QElapsedTimer selecting;
      selecting.start();
      pane->setSelection(static_cast<std::int64_t>(text.size() / 2), 4);
      benchmark::DoNotOptimize(pane->selectionStart());
      select_ns += selecting.nsecsElapsed();
    }
    state.PauseTiming();
    benchmark::DoNotOptimize(pane->length());
    pane.reset();
    state.ResumeTiming();
  }
  if (select)
    state.counters["select_ms"] = static_cast<double>(select_ns) / 1e6 / static_cast<double>(state.iterations());
}

void BM_PaneSetDocument(benchmark::State& state) { MeasureSetDocument(state, false); }
BENCHMARK(BM_PaneSetDocument)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PaneSetDocumentThenSelect(benchmark::State& state) { MeasureSetDocument(state, true); }
BENCHMARK(BM_PaneSetDocumentThenSelect)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PaneSetDocumentReplacing(benchmark::State& state) { MeasureSetDocument(state, false, true); }
BENCHMARK(BM_PaneSetDocumentReplacing)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// ---- reading back

void BM_PaneText(benchmark::State& state) {
  Pane& pane = FullPane();
  for (auto _ : state) benchmark::DoNotOptimize(pane.text());
}
BENCHMARK(BM_PaneText)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PeerQtFromUtf8(benchmark::State& state) {
  const std::string& utf8 = Data().utf8;
  for (auto _ : state)
    benchmark::DoNotOptimize(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}
BENCHMARK(BM_PeerQtFromUtf8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---- the stored form

void BM_ToStored(benchmark::State& state) {
  const Text& text = Data().text;
  for (auto _ : state) benchmark::DoNotOptimize(ToStored(text));
}
BENCHMARK(BM_ToStored)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PeerQtToUtf8(benchmark::State& state) {
  const QString text = ToQString(Data().text);
  for (auto _ : state) benchmark::DoNotOptimize(text.toUtf8());
}
BENCHMARK(BM_PeerQtToUtf8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FromStored(benchmark::State& state) {
  const std::string stored = ToStored(Data().text);
  for (auto _ : state) benchmark::DoNotOptimize(FromStored(stored));
}
BENCHMARK(BM_FromStored)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// ---- keystrokes: event, counters and the paint that follows

struct KeyCase {
  int key;
  const char* text;
};
const KeyCase kKeys[] = {{Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}, {Qt::Key_Backspace, ""}};

// Caret inside a line near the start, in the middle or near the end.
std::int64_t CaretFor(const Pane& pane, int where) {
  const std::int64_t length = pane.length();
  const std::int64_t at = where == 0 ? 1000 : where == 1 ? length / 2 : length - 1000;
  return std::max<std::int64_t>(0, std::min(at - at % 10 + 3, length));
}

void TypeAndPaint(benchmark::State& state, Pane& pane, PaintCounter& paints, int where, const KeyCase& key) {
  pane.setSelection(CaretFor(pane, where), 0);
  QWidget* editor = pane.editorWidget();
  // The first key after a far jump moves the buffer's gap: measured apart.
  QElapsedTimer first;
  first.start();
  int before = paints.paints;
  TypeKey(editor, key.key, key.text);
  WaitForPaint(paints, before);
  state.counters["first_key_ms"] = static_cast<double>(first.nsecsElapsed()) / 1e6;
  for (auto _ : state) {
    before = paints.paints;
    TypeKey(editor, key.key, key.text);
    WaitForPaint(paints, before);
  }
}

void BM_PaneKeystroke(benchmark::State& state) {
  Shared& data = Data();
  TypeAndPaint(state, FullPane(), data.full_paints, static_cast<int>(state.range(0)), kKeys[state.range(1)]);
  state.SetLabel(Data().captions.empty() ? "" : "counters updated");
}
BENCHMARK(BM_PaneKeystroke)
    ->ArgNames({"where", "key"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime();

// A key typed after the caret jumped across the text and the event loop ran
// for a moment (a user's pause): each iteration jumps to the other end
// first. Set beside `first_key_ms` of BM_PaneKeystroke, typed at once after
// the jump.
void BM_PaneKeyAfterAFarJump(benchmark::State& state) {
  Shared& data = Data();
  Pane& pane = FullPane();
  QWidget* editor = pane.editorWidget();
  int where = 0;
  for (auto _ : state) {
    state.PauseTiming();
    where = 2 - where;
    pane.setSelection(CaretFor(pane, where), 0);
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.ResumeTiming();
    const int before = data.full_paints.paints;
    TypeKey(editor, Qt::Key_X, "x");
    WaitForPaint(data.full_paints, before);
  }
}
BENCHMARK(BM_PaneKeyAfterAFarJump)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PeerSmallPaneKeystroke(benchmark::State& state) {
  Pane pane;
  PaintCounter paints;
  Text captions;
  pane.setText(TextView(Data().text).substr(0, 1000));
  ShowWithCounters(pane, paints, captions);
  TypeAndPaint(state, pane, paints, 1, kKeys[state.range(0)]);
}
BENCHMARK(BM_PeerSmallPaneKeystroke)
    ->ArgName("key")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime();

// QScintilla as it comes, a key near the end of the text.
void BM_PeerScintillaKeystrokeEnd(benchmark::State& state) {
  QsciScintilla editor;
  PaintCounter paints;
  editor.setUtf8(true);
  editor.resize(900, 700);
  editor.viewport()->installEventFilter(&paints);
  editor.SendScintilla(B::SCI_SETTEXT, Data().utf8.c_str());
  editor.show();
  WaitForPaint(paints, 0);
  const long length = editor.SendScintilla(B::SCI_GETLENGTH);
  const long line = editor.SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(length - 1000));
  editor.SendScintilla(B::SCI_GOTOPOS,
                       static_cast<unsigned long>(editor.SendScintilla(B::SCI_POSITIONFROMLINE, line) + 3));
  int before = paints.paints;
  TypeKey(&editor, Qt::Key_X, "x");
  WaitForPaint(paints, before);
  for (auto _ : state) {
    before = paints.paints;
    TypeKey(&editor, Qt::Key_X, "x");
    WaitForPaint(paints, before);
  }
}
BENCHMARK(BM_PeerScintillaKeystrokeEnd)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace molvek

int main(int argc, char** argv) {
  return molvek::bench::RunWidgetBenchmarks(argc, argv, [] { molvek::shared.reset(); });
}
