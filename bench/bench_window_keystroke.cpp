// A key typed into Text1 of the real main window holding a generated 100 MB
// text of CR LF lines, offscreen: the key event, the window's counters EtL and
// EtNL (captions set and labels resized, as every change of Text1 does) and the
// paint of the pane that follows. Peer in the same run: the same key in the
// same window whose Text1 holds 1,000 characters. Target: under 16 ms.
//
//   build/bench/bench_window_keystroke [--benchmark_filter=...]
//   MOLVEK_BENCH_MB=10 build/bench/bench_window_keystroke   # a quick look
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using molvek::Text;

// The benchmark shows no box and chooses no file.
class NoDialogs : public molvek::Dialogs {
 public:
  QString AskInput(QWidget*, const QString&, const QString&, const QString&) override { std::abort(); }
  void ShowMessage(QWidget*, const QString&, const QString&) override { std::abort(); }
  QString ChooseFile(QWidget*, molvek::FileDialogMode, const QString&) override { std::abort(); }
};

// A shown main window whose Text1 holds `chars` characters.
struct Window {
  NoDialogs dialogs;
  molvek::ProgramState program;
  std::unique_ptr<molvek::FFrm> form;
  QWidget* editor = nullptr;
  QLabel* length_label = nullptr;
  molvek::bench::PaintCounter paints;

  explicit Window(std::size_t chars) {
    form = std::make_unique<molvek::FFrm>(dialogs, program);
    form->text1()->setText(molvek::bench::NumberedLines(chars));
    editor = form->text1()->editorWidget();
    qobject_cast<QAbstractScrollArea*>(editor)->viewport()->installEventFilter(&paints);
    length_label = form->findChild<QLabel*>(QStringLiteral("EtL"));
    form->show();
    form->activateWindow();
    molvek::bench::WaitForPaint(paints, 0);
  }

  // Types one key and waits for the pane's paint; aborts if the counter missed it.
  void TypeAndPaint(int key, const char* text) {
    const QString caption_before = length_label->text();
    const int before = paints.paints;
    molvek::bench::TypeKey(editor, key, text);
    molvek::bench::WaitForPaint(paints, before);
    if (length_label->text() == caption_before) std::abort();
  }
};

std::unique_ptr<Window> full;
std::unique_ptr<Window> small;

Window& Full() {
  if (!full) full = std::make_unique<Window>(molvek::bench::TextSizeFromEnvironment());
  return *full;
}
Window& Small() {
  if (!small) small = std::make_unique<Window>(1000);
  return *small;
}

struct KeyCase {
  int key;
  const char* text;
};
const KeyCase kKeys[] = {{Qt::Key_X, "x"}, {Qt::Key_Return, "\r"}};

// Caret inside a line near the start (0), in the middle (1) or near the end (2).
void PlaceCaret(Window& w, int where) {
  const std::int64_t length = w.form->text1()->length();
  const std::int64_t at = where == 0   ? std::min<std::int64_t>(1000, length / 2)
                          : where == 1 ? length / 2
                                       : length - 1000;
  w.form->text1()->setSelection(std::max<std::int64_t>(0, at - at % 10 + 3), 0);
}

void Measure(benchmark::State& state, Window& w, int where, const KeyCase& key) {
  PlaceCaret(w, where);
  // The first key after a far jump moves the editor's buffer gap: measured apart.
  QElapsedTimer first;
  first.start();
  w.TypeAndPaint(key.key, key.text);
  state.counters["first_key_ms"] = static_cast<double>(first.nsecsElapsed()) / 1e6;
  for (auto _ : state) w.TypeAndPaint(key.key, key.text);
  state.counters["chars"] = static_cast<double>(w.form->text1()->length());
}

void BM_Text1Keystroke(benchmark::State& state) {
  Measure(state, Full(), static_cast<int>(state.range(0)), kKeys[state.range(1)]);
}
BENCHMARK(BM_Text1Keystroke)
    ->ArgNames({"where", "key"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime();

void BM_PeerSmallText1Keystroke(benchmark::State& state) { Measure(state, Small(), 1, kKeys[state.range(0)]); }
BENCHMARK(BM_PeerSmallText1Keystroke)
    ->ArgName("key")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return molvek::bench::RunWidgetBenchmarks(argc, argv, [] {
    full.reset();
    small.reset();
  });
}
