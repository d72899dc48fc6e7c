// The main window while long work runs off the GUI thread (OperationRunner):
// what would start other work or change the panes is locked, and closing
// the window cancels the work first.
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace molvek {
namespace {

void SetPaneReadOnly(Pane& pane, bool read_only) {
  if (auto* editor = qobject_cast<QsciScintilla*>(pane.editorWidget())) editor->setReadOnly(read_only);
}

// Every entry of `menu` and of its submenus.
void CollectActions(const QMenu& menu, QList<QAction*>& into) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    into << action;
    if (const QMenu* sub = action->menu()) CollectActions(*sub, into);
  }
}

}  // namespace

void FFrm::makeRunner() {
  runner_ = new OperationRunner(this);
  connect(runner_, &OperationRunner::busyChanged, this, &FFrm::lockForWork);
  connect(runner_, &OperationRunner::jobFailed, this,
          [this](const QString& what) { dialogs_.ShowMessage(this, what, QLatin1String(kFFrmCaption)); });
}

// Locks the buttons, the key box, every menu entry and the Find form (which
// edits the panes), and makes the panes read-only, so that the text the
// worker read stays the text shown; unlocking gives back exactly what was
// enabled before.
void FFrm::lockForWork(bool busy) {
  if (busy) {
    QList<QObject*> controls;
    for (QAbstractButton* button : background_->findChildren<QAbstractButton*>()) controls << button;
    for (QLineEdit* box : background_->findChildren<QLineEdit*>()) controls << box;
    QList<QAction*> entries;
    for (QAction* top : menuBar()->actions()) {
      entries << top;
      if (const QMenu* menu = top->menu()) CollectActions(*menu, entries);
    }
    for (QAction* entry : entries) controls << entry;
    if (find_form_) controls << find_form_.data();
    locked_.clear();
    for (QObject* control : controls) {
      const bool enabled = control->property("enabled").toBool();
      if (!enabled) continue;
      locked_ << control;
      control->setProperty("enabled", false);
    }
  } else {
    for (const QPointer<QObject>& control : std::as_const(locked_)) {
      if (control) control->setProperty("enabled", true);
    }
    locked_.clear();
  }
  SetPaneReadOnly(*Text1, busy);
  SetPaneReadOnly(*Text2, busy);
}

// Work in progress is cancelled first: nothing it would have written is
// written, a file being saved stays as it was, and the window then closes.
void FFrm::cancelWorkBeforeClosing() { runner_->cancel(); }

}  // namespace molvek
