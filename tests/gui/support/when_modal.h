// Answering a dialog opened with exec(): the answer runs from the event loop
// the dialog itself runs, once the dialog is the active modal widget.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace molvek::testing {

// Calls `answer` with the modal box as soon as one is shown.
inline void WhenModal(std::function<void(QWidget*)> answer) {
  QTimer::singleShot(10, [answer] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      answer(box);
    } else {
      WhenModal(answer);
    }
  });
}

}  // namespace molvek::testing
