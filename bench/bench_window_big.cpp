// A big text through the real main window (offscreen): "Open" of a file into
// Text1, an operation (the button "A", upper case) into Text2, then "Save
// text 2", each through the window's OperationRunner. For each step it
// prints the time from the click to the step done and painted, and the peak
// resident memory during the step per character of the text (the kernel's
// peak is reset before each step, /proc/self/clear_refs), with the resident
// size after it. The text is about MOLVEK_BENCH_MB million bytes (1000, a
// gigabyte, unless set): CR LF lines of words, one in five with "é".
//
//   build/bench/bench_window_big                     # 1 GB: about 8 GB of memory at the peak
//   MOLVEK_BENCH_MB=100 build/bench/bench_window_big
#include "bench/big_text.h"
#include "bench/qt_bench.h"
#include "bench/window_bench.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct Step {
  const char* name;
  double ms;
  long peak_kb;
  long rss_kb;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const char* mb = std::getenv("MOLVEK_BENCH_MB");
  const std::size_t size = static_cast<std::size_t>(mb ? std::atol(mb) : 1000) * 1'000'000;

  QTemporaryDir dir;
  molvek::bench::OnePathDialogs dialogs;
  dialogs.path = dir.filePath("big.txt");
  molvek::bench::WriteWordsFile(dialogs.path, size);

  molvek::ProgramState program;
  auto window = std::make_unique<molvek::FFrm>(dialogs, program);
  window->show();
  QCoreApplication::processEvents();
  auto* runner = window->findChild<molvek::OperationRunner*>();
  molvek::bench::PaintCounter paints2;
  window->text2()->editorWidget()->installEventFilter(&paints2);
  const long base_kb = molvek::bench::StatusKb("VmRSS");

  const auto run_step = [&](const char* name, const std::function<void()>& click) {
    molvek::bench::ResetPeak();
    QElapsedTimer clock;
    clock.start();
    click();
    while (runner->isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QCoreApplication::processEvents();
    return Step{name, static_cast<double>(clock.nsecsElapsed()) / 1e6, molvek::bench::StatusKb("VmHWM"),
                molvek::bench::StatusKb("VmRSS")};
  };

  Step steps[3];
  steps[0] =
      run_step("Open into Text1", [&] { window->findChild<QAction*>(QStringLiteral("OpFtx(1)"))->trigger(); });
  const std::int64_t characters = window->text1()->length();
  steps[1] = run_step("upper case into Text2", [&] {
    const int before = paints2.paints;
    window->findChild<QPushButton*>(QStringLiteral("Bt(1)"))->click();
    while (runner->isBusy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    molvek::bench::WaitForPaint(paints2, before);
  });
  if (window->text2()->length() != characters) {
    std::fprintf(stderr, "Text2 holds %lld characters, not %lld\n",
                 static_cast<long long>(window->text2()->length()), static_cast<long long>(characters));
    return 1;
  }
  dialogs.path = dir.filePath("saved.txt");
  steps[2] = run_step("Save text 2", [&] { window->findChild<QAction*>(QStringLiteral("OpFtx(2)"))->trigger(); });

  std::printf("text: %lld characters in %zu bytes; resident before Open %.0f MB\n",
              static_cast<long long>(characters), size, base_kb / 1024.0);
  std::printf(
      "| step | time | peak during the step, bytes per character | resident after, bytes per character |\n");
  std::printf("|---|---|---|---|\n");
  for (const Step& step : steps) {
    std::printf("| %s | %.2f s | %.2f | %.2f |\n", step.name, step.ms / 1000, step.peak_kb * 1024.0 / characters,
                step.rss_kb * 1024.0 / characters);
  }
  window.reset();
  return 0;
}
