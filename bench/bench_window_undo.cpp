// Memory of undo in the real main window, offscreen: a 100 MB file opened
// into Text1, two operations on it (the second result replacing the first
// in Text2, which the history keeps), then one undo and one redo in Text2.
// Prints the resident memory beyond the empty window, per character of both
// panes, after each step, and the time of the undo and the redo. Target: at
// most 6 bytes per character with the steps kept.
//
//   build/bench/bench_window_undo [MB]
#include "bench/window_bench.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/UndoHistory.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

void Key(QWidget* editor, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
  QApplication::sendEvent(editor, &press);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  QTemporaryDir dir;
  molvek::bench::OnePathDialogs dialogs;
  dialogs.path = dir.filePath("big.txt");
  molvek::bench::WriteWordsFile(dialogs.path, megabytes << 20);

  molvek::ProgramState program;
  auto window = std::make_unique<molvek::FFrm>(dialogs, program);
  window->show();
  QCoreApplication::processEvents();
  const long base_kb = molvek::bench::StatusKb("VmRSS");

  auto report = [&](const char* step) {
    QCoreApplication::processEvents();
    const double chars = double(window->text1()->length() + window->text2()->length());
    const long rss_kb = molvek::bench::StatusKb("VmRSS");
    const auto* history = window->findChild<molvek::UndoHistory*>("UndoHistory");
    std::printf("%-34s %8.0f MB resident beyond the window, %5.2f bytes per character; history %6.0f MB\n", step,
                double(rss_kb - base_kb) / 1024, double(rss_kb - base_kb) * 1024 / chars,
                double(history->heldBytes()) / (1 << 20));
  };
  window->findChild<QAction*>("OpFtx(1)")->trigger();
  report("Open into Text1");
  window->findChild<QPushButton*>("Bt(1)")->click();
  report("A: result in Text2");
  window->findChild<QPushButton*>("Bt(0)")->click();
  report("a: result in Text2, A kept");

  QWidget* editor2 = window->text2()->editorWidget();
  QElapsedTimer timer;
  timer.start();
  Key(editor2, Qt::Key_Z);
  const qint64 undo_ms = timer.restart();
  report("Ctrl+Z in Text2");
  Key(editor2, Qt::Key_Y);
  const qint64 redo_ms = timer.elapsed();
  report("Ctrl+Y in Text2");
  std::printf("undo %lld ms, redo %lld ms; peak resident %ld MB\n", static_cast<long long>(undo_ms),
              static_cast<long long>(redo_ms), molvek::bench::StatusKb("VmHWM") / 1024);
  window.reset();
  return 0;
}
