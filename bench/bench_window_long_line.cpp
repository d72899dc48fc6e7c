// A pane holding one very long line, offscreen: the time from setText to the
// pane painted, of a key typed at the end of the line with the paint that
// follows, and the CPU the idle pane takes in three seconds. Targets: the
// paint within 1.5 times the operation's own time on the command line, a key
// under 16 ms, no CPU when idle.
//
//   build/bench/bench_window_long_line [MB]   (10 by default)
#include "bench/qt_bench.h"
#include "workbench/pane/Pane.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
  molvek::Text line;
  const char16_t* words[] = {u"alpha ", u"beta ", u"caf\u00e9 ", u"delta ", u"12345 "};
  for (std::size_t i = 0; line.size() < static_cast<std::size_t>(megabytes * 1e6); ++i) line += words[i % 5];
  molvek::Pane pane;
  pane.resize(640, 240);
  pane.show();
  molvek::bench::PaintCounter counter;
  pane.editorWidget()->findChild<QWidget*>()->installEventFilter(&counter);
  QCoreApplication::processEvents();

  QElapsedTimer timer;
  timer.start();
  int before = counter.paints;
  pane.setText(line);
  molvek::bench::WaitForPaint(counter, before);
  std::printf("setText of one line of %.0f MB, painted: %lld ms\n", megabytes,
              static_cast<long long>(timer.elapsed()));

  pane.setSelection(static_cast<std::int64_t>(line.size()), 0);
  QCoreApplication::processEvents();
  for (int k = 0; k < 3; ++k) {
    timer.restart();
    before = counter.paints;
    molvek::bench::TypeKey(pane.editorWidget(), Qt::Key_X, "x");
    molvek::bench::WaitForPaint(counter, before);
    std::printf("a key at its end, painted: %lld ms\n", static_cast<long long>(timer.elapsed()));
  }
  // Idle: the caret blinks and nothing else happens.
  auto cpu_ms = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
  };
  const double cpu_before = cpu_ms();
  timer.restart();
  QEventLoop idle;
  QTimer::singleShot(3000, &idle, &QEventLoop::quit);
  idle.exec();
  std::printf("idle for %lld ms: %.0f ms of CPU\n", static_cast<long long>(timer.elapsed()),
              cpu_ms() - cpu_before);
  return 0;
}
