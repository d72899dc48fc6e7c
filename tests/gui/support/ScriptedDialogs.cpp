/*
 * Answers dialog calls without showing a box: each call appends its record to one shared list and
 * returns at once, so a test queues its answers before it triggers the code that asks.
 */
#include "tests/gui/support/ScriptedDialogs.h"

namespace molvek::testing {

QString ScriptedDialogs::AskInput(QWidget*, const QString& prompt, const QString& caption,
                                  const QString& default_answer) {
  asked.append({AskedBox::Kind::kInput, prompt, caption, default_answer});
  // takeFirst needs a non-empty list, hence the check; it also removes the answer, so each one
  // serves a single box.
  return input_answers.isEmpty() ? QString() : input_answers.takeFirst();
}

void ScriptedDialogs::ShowMessage(QWidget*, const QString& message, const QString& caption) {
  asked.append({AskedBox::Kind::kMessage, message, caption, QString()});
}

QString ScriptedDialogs::ChooseFile(QWidget*, FileDialogMode mode, const QString& start_folder) {
  asked.append({AskedBox::Kind::kFile, QString(), QString(), start_folder, mode});
  return file_answers.isEmpty() ? QString() : file_answers.takeFirst();
}

QStringList ScriptedDialogs::Messages() const {
  QStringList out;
  for (const AskedBox& box : asked) {
    // Input and file boxes share the list and are passed over here.
    if (box.kind == AskedBox::Kind::kMessage) out << box.caption + ": " + box.prompt;
  }
  return out;
}

}  // namespace molvek::testing
