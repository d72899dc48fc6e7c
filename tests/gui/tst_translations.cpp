// The captions of the newer controls taken from Lng.txt: every name the file
// may give is a control of its window, a file that gives some translates
// those and leaves the rest in English, and one written for the older
// program (a language alone) changes none.
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/find_child.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/when_modal.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFind.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/Fordre.h"
#include "workbench/forms/translated_captions.h"
#include "workbench/tools/language.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using molvek::CaptionTranslations;
using molvek::FFind;
using molvek::FFrm;
using molvek::Fordre;
using molvek::testing::FindChild;

namespace {

// Lng.txt as a user of the Catalan editor writes it, with two captions.
constexpr char kLng[] =
    "cat\r\n"
    "FFind.OpRegex,\"Expressi\xC3\xB3 regular\"\r\n"
    "Fordre.LstOrdre(3),Local\r\n";

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The caption a translatable control shows: its text, title, placeholder or list item.
QString CaptionOf(QWidget* window, const QString& control) {
  static const QRegularExpression kItem(QStringLiteral(R"(^(\w+)\((\d+)\)$)"));
  const QList<QObject*> named = window->findChildren<QObject*>(control);
  for (QObject* o : named) {
    if (auto* menu = qobject_cast<QMenu*>(o)) return menu->title();
    if (auto* action = qobject_cast<QAction*>(o)) return action->text();
    if (auto* button = qobject_cast<QAbstractButton*>(o)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(o)) return label->text();
    if (auto* field = qobject_cast<QLineEdit*>(o)) return field->placeholderText();
  }
  const QRegularExpressionMatch m = kItem.match(control);
  if (auto* list = m.hasMatch() ? window->findChild<QComboBox*>(m.captured(1)) : nullptr) {
    if (m.captured(2).toInt() < list->count()) return list->itemText(m.captured(2).toInt());
  }
  return QStringLiteral("<no control %1>").arg(control);
}

}  // namespace

class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void everyNameIsAControlOfItsWindow();
  void findWindowTakesItsCaptions();
  void sortingWindowTakesItsCaptions();
  void anOlderLngTxtChangesNothing();

 private:
  FFind* openFind() {
    window_->activateWindow();
    window_->findChild<QAction*>(QStringLiteral("OpCerc"))->trigger();
    return window_->findChild<FFind*>();
  }
  // The captions of the Sorting window's translatable controls while it is shown.
  QStringList sortingCaptions(const QStringList& controls) {
    QStringList shown;
    molvek::testing::WhenModal([&](QWidget* form) {
      for (const QString& c : controls) shown << CaptionOf(form, c);
      form->close();
    });
    window_->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
    return shown;
  }
  void useLngTxt(const QByteArray& bytes) {
    WriteAll(dir_->filePath("Lng.txt"), bytes);
    program_.Tools.folders = {false, dir_->path(), dir_->path(), dir_->path()};
  }

  std::unique_ptr<QTemporaryDir> dir_;
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestTranslations::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestTranslations::cleanup() {
  window_.reset();
  dir_.reset();
}

// Each name Lng.txt may give reaches a control, and only that control changes.
void TestTranslations::everyNameIsAControlOfItsWindow() {
  FFind* find = openFind();
  QVERIFY(find);
  const QString first_lines_entry = CaptionOf(window_.get(), QStringLiteral("OpLin(0)"));
  for (const char* entry : molvek::kTranslatableControls) {
    const QString name = QString::fromLatin1(entry);
    const QString window_name = name.section(u'.', 0, 0);
    const QString control = name.section(u'.', 1);
    const auto check = [&](QWidget* window) {
      QCOMPARE(window->objectName(), window_name);
      const QString before = CaptionOf(window, control);
      QVERIFY2(!before.startsWith(u"<no control"), qPrintable(name));
      QVERIFY(molvek::TranslateCaptions(*window, CaptionTranslations{{name, QStringLiteral("X-%1").arg(name)}}));
      QCOMPARE(CaptionOf(window, control), QStringLiteral("X-%1").arg(name));
    };
    if (window_name == u"FFrm") check(window_.get());
    if (window_name == u"FFind") check(find);
    if (window_name == u"Fordre") {
      molvek::testing::WhenModal([&](QWidget* form) {
        check(form);
        form->close();
      });
      window_->findChild<QAction*>(QStringLiteral("OpLin(5)"))->trigger();
    }
  }
  // Nothing else moved: an older entry of the same menu keeps its caption.
  QCOMPARE(CaptionOf(window_.get(), QStringLiteral("OpLin(0)")), first_lines_entry);
  QCOMPARE(CaptionOf(find, QStringLiteral("OpSelec")), QStringLiteral("On selection only"));
}

void TestTranslations::findWindowTakesItsCaptions() {
  useLngTxt(kLng);
  FFind* find = openFind();
  QVERIFY(find);
  QCOMPARE(find->OpRegex->text(), QStringLiteral(u"Expressi\u00f3 regular"));
  QCOMPARE(find->BtRplAll->text(), QStringLiteral("Replace all"));  // not in the file: English
}

void TestTranslations::sortingWindowTakesItsCaptions() {
  useLngTxt(kLng);
  const QStringList shown = sortingCaptions({"LstOrdre(3)", "LstOrdre(0)", "Label3"});
  QCOMPARE(shown, (QStringList{"Local", "Exact", "Order"}));
}

void TestTranslations::anOlderLngTxtChangesNothing() {
  useLngTxt("cat,FFind.OpRegex\r\nesp\r\n");
  FFind* find = openFind();
  QVERIFY(find);
  QCOMPARE(find->OpRegex->text(), QStringLiteral("Regular expression"));
  QCOMPARE(sortingCaptions({"LstOrdre(3)"}).value(0).left(6), QStringLiteral("Locale"));
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
