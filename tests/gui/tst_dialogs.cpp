// The real dialog service: Qt's input box and message box, answered from a
// timer that finds the modal box once it is up.
#include "tests/gui/support/when_modal.h"
#include "workbench/forms/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using molvek::testing::WhenModal;

// Each test hands WhenModal a handler first and only then makes the blocking dialog call. The
// handler reads the live box into locals and ends it, and the comparisons run once the call has
// returned.
class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  void inputBox_data();
  void inputBox();
  void inputBoxKeepsTheFirstLineOfAPaste();
  void messageBox_data();
  void messageBox();

 private:
  molvek::QtDialogs dialogs_;
};

void TestDialogs::inputBox_data() {
  QTest::addColumn<QString>("default_answer");
  QTest::addColumn<QString>("typed");  // empty: leave the field as it is
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("answer");
  QTest::newRow("OK keeps the default") << "5"
                                        << "" << true << "5";
  QTest::newRow("OK gives what was typed") << "5"
                                           << "12" << true << "12";
  // The expected text equals that of the Cancel row, so a caller can't tell an emptied field from
  // a cancel by the answer.
  QTest::newRow("OK on an empty field") << ""
                                        << "" << true << "";
  // Default and typed text are both non-empty here, so the empty answer can come from neither of
  // them.
  QTest::newRow("Cancel gives the empty text") << "5"
                                               << "12" << false << "";
}

void TestDialogs::inputBox() {
  QFETCH(QString, default_answer);
  QFETCH(QString, typed);
  QFETCH(bool, ok);
  QFETCH(QString, answer);
  QString seen_caption, seen_prompt, seen_field;
  int buttons = 0;
  // Has to be armed before AskInput, which doesn't return until the box is closed. The locals
  // captured by reference outlive that call.
  WhenModal([&](QWidget* box) {
    auto* input = qobject_cast<QInputDialog*>(box);
    // Some other modal box is closed, so that the blocked call can return. close() gives a bool,
    // which must match the `return true` below because the lambda's return type is deduced.
    if (input == nullptr) return box->close();
    seen_caption = input->windowTitle();
    seen_prompt = input->labelText();
    auto* field = input->findChild<QLineEdit*>();
    seen_field = field->text();
    buttons = input->findChild<QDialogButtonBox*>()->buttons().size();
    if (!typed.isEmpty()) {
      // With the default selected the first key replaces it: "5" becomes "12". Without the
      // selection the keys could join the old text, as in "512".
      field->selectAll();
      QTest::keyClicks(field, typed);
    }
    ok ? input->accept() : input->reject();
    return true;
  });
  // The prompt comes before the caption. The two strings differ, so swapped arguments fail the
  // comparisons below.
  const QString result = dialogs_.AskInput(nullptr, QStringLiteral("Number of lines"),
                                           QStringLiteral("Insert lines"), default_answer);
  QCOMPARE(result, answer);
  QCOMPARE(seen_caption, QStringLiteral("Insert lines"));
  QCOMPARE(seen_prompt, QStringLiteral("Number of lines"));
  QCOMPARE(seen_field, default_answer);
  QCOMPARE(buttons, 2);
}

// The answer is one line: a paste of several lines keeps the first, and the
// text around it stays.
void TestDialogs::inputBoxKeepsTheFirstLineOfAPaste() {
  QApplication::clipboard()->setText(QStringLiteral("one\r\ntwo\r\nthree\r\n"));
  QString seen_field;
  WhenModal([&](QWidget* box) {
    auto* input = qobject_cast<QInputDialog*>(box);
    if (input == nullptr) return box->close();
    auto* field = input->findChild<QLineEdit*>();
    // Puts the cursor between "a" and "b", so that the text on both sides of the paste can be
    // checked: "a" + "one" + "b".
    field->setCursorPosition(1);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Read before accept(), so this shows that the field itself drops the later lines, not just
    // the returned answer.
    seen_field = field->text();
    input->accept();
    return true;
  });
  const QString result = dialogs_.AskInput(nullptr, QStringLiteral("Fragment"), QStringLiteral("Fragment to find"),
                                           QStringLiteral("ab"));
  QCOMPARE(seen_field, QStringLiteral("aoneb"));
  QCOMPARE(result, QStringLiteral("aoneb"));
}

void TestDialogs::messageBox_data() {
  QTest::addColumn<QString>("message");
  QTest::newRow("plain") << "abc def";
  // text() returns the same string whether or not the tags are rendered, so only the format
  // comparison at the end tells the two apart.
  QTest::newRow("markup shown as it stands") << "<b>a</b> & <i>b</i>";
}

void TestDialogs::messageBox() {
  QFETCH(QString, message);
  QString seen_caption, seen_text;
  int buttons = 0;
  QMessageBox::StandardButtons standard;
  // The icon and the format start at values the test doesn't expect, so a handler that never
  // reached the message box fails the comparisons.
  QMessageBox::Icon icon = QMessageBox::Critical;
  Qt::TextFormat format = Qt::RichText;
  WhenModal([&](QWidget* box) {
    auto* message_box = qobject_cast<QMessageBox*>(box);
    if (message_box == nullptr) return box->close();
    seen_caption = message_box->windowTitle();
    seen_text = message_box->text();
    icon = message_box->icon();
    format = message_box->textFormat();
    buttons = message_box->buttons().size();
    standard = message_box->standardButtons();
    // Ends the modal call, so everything the test needs is read before this click.
    message_box->buttons().first()->click();
    return true;
  });
  dialogs_.ShowMessage(nullptr, message, QStringLiteral("Not found..."));
  QCOMPARE(seen_caption, QStringLiteral("Not found..."));
  QCOMPARE(seen_text, message);
  QCOMPARE(buttons, 1);
  QCOMPARE(standard, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(icon, QMessageBox::NoIcon);
  QCOMPARE(format, Qt::PlainText);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
