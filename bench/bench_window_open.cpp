// "Open" of a 100 MB file into Text1 of the real main window, beside the
// pane's own load of the same text (Pane::setText), offscreen. Target: Open
// at most 1.5 times the load.
//
//   build/bench/bench_window_open [--benchmark_filter=...]
#include "bench/qt_bench.h"
#include "bench/window_bench.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/text_files.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Fixture {
  QTemporaryDir dir;
  QString path;
  molvek::Text text;  // what Open appends to an empty Text1
  molvek::bench::OnePathDialogs dialogs;
  molvek::ProgramState program;
  std::unique_ptr<molvek::FFrm> window;

  Fixture() {
    path = dir.filePath("big.txt");
    std::string bytes;
    const std::string words[] = {"alpha", "beta", "caf\xC3\xA9", "delta", "12345"};
    for (std::size_t i = 0; bytes.size() < (std::size_t{100} << 20); ++i) {
      bytes += words[i % 5];
      bytes += (i % 7 == 6) ? "\r\n" : " ";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
      std::abort();
    }
    f.close();
    QString reason;
    text = *molvek::ReadTextFile(path, &reason);
    dialogs.path = path;
    window = std::make_unique<molvek::FFrm>(dialogs, program);
    window->show();
    QCoreApplication::processEvents();
  }
};

// Made on first use; the window goes before the application.
std::unique_ptr<Fixture> shared;

Fixture& Shared() {
  if (!shared) shared = std::make_unique<Fixture>();
  return *shared;
}

void BM_PaneLoad(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.window->text1()->setText(f.text);
    state.PauseTiming();
    f.window->text1()->setText(molvek::TextView());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaneLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two parts of Open, for the record: reading the file, and the pane's append.
void BM_ReadTextFile(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    QString reason;
    benchmark::DoNotOptimize(molvek::ReadTextFile(f.path, &reason));
  }
}
BENCHMARK(BM_ReadTextFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaneAppend(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    f.window->text1()->appendText(f.text);
    state.PauseTiming();
    f.window->text1()->setText(molvek::TextView());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaneAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenIntoText1(benchmark::State& state) {
  Fixture& f = Shared();
  QAction* open = f.window->findChild<QAction*>(QStringLiteral("OpFtx(1)"));
  const auto* runner = f.window->findChild<molvek::OperationRunner*>();
  for (auto _ : state) {
    open->trigger();  // read and made into Text1's document on the runner's worker thread, shown here
    while (runner->isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    state.PauseTiming();
    if (f.window->text1()->length() != static_cast<std::int64_t>(f.text.size())) std::abort();
    f.window->text1()->setText(molvek::TextView());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenIntoText1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Save of Text1 holding the text, through the File menu: the pane's bytes
// copied and written on the runner's worker thread. Beside it, what that
// copy costs, and what reading the text in UTF-16 costs.
void BM_SaveText1(benchmark::State& state) {
  Fixture& f = Shared();
  f.window->text1()->setText(f.text);
  const QString source = f.dialogs.path;
  f.dialogs.path = f.dir.filePath("saved.txt");
  QAction* save = f.window->findChild<QAction*>(QStringLiteral("OpFtx(3)"));
  const auto* runner = f.window->findChild<molvek::OperationRunner*>();
  for (auto _ : state) {
    save->trigger();
    while (runner->isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  f.dialogs.path = source;
  f.window->text1()->setText(molvek::TextView());
}
BENCHMARK(BM_SaveText1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaneStoredBytes(benchmark::State& state) {
  Fixture& f = Shared();
  f.window->text1()->setText(f.text);
  for (auto _ : state) benchmark::DoNotOptimize(f.window->text1()->storedBytes());
  f.window->text1()->setText(molvek::TextView());
}
BENCHMARK(BM_PaneStoredBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaneText(benchmark::State& state) {
  Fixture& f = Shared();
  f.window->text1()->setText(f.text);
  for (auto _ : state) benchmark::DoNotOptimize(f.window->text1()->text());
  f.window->text1()->setText(molvek::TextView());
}
BENCHMARK(BM_PaneText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return molvek::bench::RunWidgetBenchmarks(argc, argv, [] { shared.reset(); });
}
