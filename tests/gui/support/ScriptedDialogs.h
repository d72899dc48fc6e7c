// A dialog service for window tests: answers from a script and records
// every box that was asked for, so a test can check prompts and captions.
#pragma once

#include "workbench/app/Dialogs.h"

#include <QList>
#include <QStringList>

namespace molvek::testing {

struct AskedBox {
  enum class Kind { kInput, kMessage, kFile } kind;
  QString prompt;  // the prompt or message
  QString caption;
  QString default_answer;                       // input boxes; for ChooseFile the start folder
  FileDialogMode mode = FileDialogMode::kOpen;  // ChooseFile's mode
};

class ScriptedDialogs : public Dialogs {
 public:
  // Answers for the next input boxes and file choices, in order; once they
  // run out, input boxes are cancelled (the empty text) and no file is chosen.
  QStringList input_answers;
  QStringList file_answers;
  // Everything that was shown, in order.
  QList<AskedBox> asked;

  QString AskInput(QWidget* parent, const QString& prompt, const QString& caption,
                   const QString& default_answer = QString()) override;
  void ShowMessage(QWidget* parent, const QString& message, const QString& caption) override;
  QString ChooseFile(QWidget* parent, FileDialogMode mode, const QString& start_folder) override;

  // The messages shown, as "caption: message" lines.
  [[nodiscard]] QStringList Messages() const;
};

}  // namespace molvek::testing
