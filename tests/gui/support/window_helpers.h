// Small steps the window tests share.
#pragma once

#include "workbench/pane/Pane.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace molvek::testing {

// Gives the pane's editor the keyboard focus; false when it never gets it.
inline bool FocusPane(Pane* pane) {
  pane->editorWidget()->setFocus();
  return QTest::qWaitFor([&] { return QApplication::focusWidget() == pane->editorWidget(); });
}

// Closes every window still shown, so that the next test starts with none.
inline void CloseVisibleWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) w->close();
  }
}

}  // namespace molvek::testing
