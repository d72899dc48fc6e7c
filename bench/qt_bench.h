// What the benchmarks of widgets share: counting the paints of a widget,
// typing a key into it, and a main that runs offscreen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <functional>

namespace molvek::bench {

// Counts the paint events of the widget it is installed on.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Runs the event loop until `counter` has seen a paint after `before`, at most 20 s.
inline void WaitForPaint(const PaintCounter& counter, int before) {
  QElapsedTimer timer;
  timer.start();
  while (counter.paints == before && timer.elapsed() < 20'000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A key pressed and released on `widget`, with `text` as what it types.
inline void TypeKey(QWidget* widget, int key, const char* text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString::fromLatin1(text));
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

// The benchmarks, run inside a QApplication (offscreen unless QT_QPA_PLATFORM
// says otherwise); `before_quit` drops the widgets they kept, while the
// application is still there.
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& before_quit = {}) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (before_quit) before_quit();
  return 0;
}

}  // namespace molvek::bench
