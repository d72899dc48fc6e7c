// The dialog service: every input box, message box and file choice of the
// windows goes through it. The application passes QtDialogs (forms/); tests
// pass a scripted service that answers and records.
#pragma once

#include <QString>

class QWidget;

namespace molvek {

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal input box with a prompt, a caption, one edit field holding
  // `default_answer`, OK and Cancel. Cancel gives the empty text.
  virtual QString AskInput(QWidget* parent, const QString& prompt, const QString& caption,
                           const QString& default_answer = QString()) = 0;

  // A modal message box with a message, a caption and an OK button only.
  virtual void ShowMessage(QWidget* parent, const QString& message, const QString& caption) = 0;

  // The workbench's file dialog: mode 0 opens, 1 saves; gives the chosen
  // path, or the empty text when the user cancels.
  virtual QString ChooseFile(QWidget* parent, int mode, const QString& start_folder) = 0;
};

// The real boxes of Qt, and the workbench's own file dialog.

}  // namespace molvek
