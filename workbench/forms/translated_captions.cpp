/*
 * Takes the captions whose key starts with the window's name, looks up the controls by the rest of
 * the key and sets the text that suits each one's type. A name that no object bears is tried as an
 * item of a list box.
 */
#include "workbench/forms/translated_captions.h"

#include "workbench/tools/tool_files.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>

namespace molvek {
namespace {

// Item i of a list box named "List(i)".
bool TranslateListItem(QObject& window, const QString& name, const QString& caption) {
  // "LstNL(2)" gives the list LstNL and index 2, its third item, as items count from 0.
  static const QRegularExpression kItem(QStringLiteral(R"(^(\w+)\((\d+)\)$)"));
  const QRegularExpressionMatch m = kItem.match(name);
  if (!m.hasMatch()) return false;
  auto* list = window.findChild<QComboBox*>(m.captured(1));
  const int index = m.captured(2).toInt();
  if (list == nullptr || index >= list->count()) return false;
  list->setItemText(index, caption);
  return true;
}

// Sets the caption by the first type that matches; an object of another type is left alone and
// gives false.
bool Translate(QObject* control, const QString& caption) {
  if (auto* menu = qobject_cast<QMenu*>(control)) menu->setTitle(caption);
  else if (auto* action = qobject_cast<QAction*>(control)) action->setText(caption);
  else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(caption);
  else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(caption);
  else if (auto* field = qobject_cast<QLineEdit*>(control)) field->setPlaceholderText(caption);
  else return false;
  return true;
}

}  // namespace

bool TranslateCaptions(QObject& window, const CaptionTranslations& captions) {
  bool translated = false;
  // The dot belongs to the prefix, so window "Fordre" takes "Fordre.OkOrd" but not
  // "Fordre2.OkOrd".
  const QString prefix = window.objectName() + u'.';
  for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    const QString name = it.key().mid(prefix.size());
    const QList<QObject*> named = window.findChildren<QObject*>(name);
    // Objects come first because a control's own name can have the form of an item, as ITool(1)
    // does.
    if (named.isEmpty()) {
      // The call stands left of ||: the other way round, the first success would skip every later
      // caption.
      translated = TranslateListItem(window, name, it.value()) || translated;
      continue;
    }
    for (QObject* control : named) translated = Translate(control, it.value()) || translated;
  }
  return translated;
}

bool TranslateCaptions(QObject& window, const ProgramFolders& folders) {
  const CaptionTranslations captions = ReadCaptionTranslations(LanguageFileToRead(folders));
  return !captions.isEmpty() && TranslateCaptions(window, captions);
}

}  // namespace molvek
