#include "tests/gui/support/ScriptedDialogs.h"

namespace molvek::testing {

QString ScriptedDialogs::AskInput(QWidget*, const QString& prompt, const QString& caption,
                                  const QString& default_answer) {
  asked.append({AskedBox::Input, prompt, caption, default_answer, 0});
  return input_answers.isEmpty() ? QString() : input_answers.takeFirst();
}

void ScriptedDialogs::ShowMessage(QWidget*, const QString& message, const QString& caption) {
  asked.append({AskedBox::Message, message, caption, QString(), 0});
}

QString ScriptedDialogs::ChooseFile(QWidget*, int mode, const QString& start_folder) {
  asked.append({AskedBox::File, QString(), QString(), start_folder, mode});
  return file_answers.isEmpty() ? QString() : file_answers.takeFirst();
}

QStringList ScriptedDialogs::Messages() const {
  QStringList out;
  for (const AskedBox& box : asked) {
    if (box.kind == AskedBox::Message) out << box.caption + ": " + box.prompt;
  }
  return out;
}

}  // namespace molvek::testing
