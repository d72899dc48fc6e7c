// The dialog service: every input box, message box and file choice of the
// windows goes through it. The application passes QtDialogs (forms/); tests
// pass a scripted service that answers and records.
#pragma once

#include <QString>

class QWidget;

namespace molvek {

// What the file dialog is asked for: its OK button reads "Open" or "Save".
enum class FileDialogMode { kOpen, kSave };

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A modal input box with a prompt, a caption, one edit field holding
  // `default_answer`, OK and Cancel. Cancel gives the empty text.
  virtual QString AskInput(QWidget* parent, const QString& prompt, const QString& caption,
                           const QString& default_answer = QString()) = 0;

  // A modal message box with a message, a caption and an OK button only.
  virtual void ShowMessage(QWidget* parent, const QString& message, const QString& caption) = 0;

  // The workbench's file dialog, to open or to save: gives the chosen path,
  // or the empty text when the user cancels.
  virtual QString ChooseFile(QWidget* parent, FileDialogMode mode, const QString& start_folder) = 0;
};

}  // namespace molvek
