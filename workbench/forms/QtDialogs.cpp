#include "workbench/forms/QtDialogs.h"

#include "workbench/forms/FDlgFs.h"
#include "workbench/forms/SingleLineValidator.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace molvek {

QString QtDialogs::AskInput(QWidget* parent, const QString& prompt, const QString& caption,
                            const QString& default_answer) {
  QInputDialog box(parent);
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(caption);
  box.setLabelText(prompt);
  box.setTextValue(default_answer);
  // An answer is one line, as the key box's is.
  if (auto* field = box.findChild<QLineEdit*>()) field->setValidator(new SingleLineValidator(field));
  if (box.exec() != QDialog::Accepted) return QString();
  return box.textValue();
}

void QtDialogs::ShowMessage(QWidget* parent, const QString& message, const QString& caption) {
  // The message is often the user's own text: show it as it stands, never as markup.
  QMessageBox box(QMessageBox::NoIcon, caption, message, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QString QtDialogs::ChooseFile(QWidget* parent, FileDialogMode mode, const QString& start_folder) {
  return RunFileDialog(parent, mode, start_folder, *this);
}

}  // namespace molvek
