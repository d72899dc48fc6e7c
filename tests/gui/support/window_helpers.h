// Small steps the window tests share.
#pragma once

#include "workbench/app/OperationRunner.h"
#include "workbench/pane/Pane.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace molvek::testing {

// Gives the pane's editor the keyboard focus; false when it never gets it.
inline bool FocusPane(Pane* pane) {
  pane->editorWidget()->setFocus();
  return QTest::qWaitFor([&] { return QApplication::focusWidget() == pane->editorWidget(); });
}

// The runner of `window`'s long work (the main window's OperationRunner).
inline OperationRunner* RunnerOf(const QWidget& window) { return window.findChild<OperationRunner*>(); }

// Waits until `window`'s work off the GUI thread, if any, has ended and
// written its result, and its worker thread (a cancelled one too) has ended;
// false when it still runs after `timeout_ms`.
inline bool WaitForWork(const QWidget& window, int timeout_ms = 60000) {
  OperationRunner* runner = RunnerOf(window);
  return runner != nullptr &&
         QTest::qWaitFor([&] { return !runner->isBusy() && !runner->isWorkerRunning(); }, timeout_ms);
}

// Holds every job of `window`'s runner on its worker thread until its Work
// is cancelled or `release` is set, so that a test sees the window while work
// runs. With no `release`, only Cancel lets a job go.
inline void HoldWork(const QWidget& window, std::shared_ptr<std::atomic<bool>> release = {}) {
  RunnerOf(window)->setWorkerGate([release](const Work& work) {
    while (!work.Cancelled() && !(release && release->load()))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

// Closes every window still shown, so that the next test starts with none.
inline void CloseVisibleWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) w->close();
  }
}

}  // namespace molvek::testing
