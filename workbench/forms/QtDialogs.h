// The dialog service on Qt's own boxes and the program's file dialog FDlgFs.
#pragma once

#include "workbench/app/Dialogs.h"

namespace molvek {

class QtDialogs : public Dialogs {
 public:
  QString AskInput(QWidget* parent, const QString& prompt, const QString& caption,
                   const QString& default_answer = QString()) override;
  void ShowMessage(QWidget* parent, const QString& message, const QString& caption) override;
  QString ChooseFile(QWidget* parent, FileDialogMode mode, const QString& start_folder) override;
};

}  // namespace molvek
