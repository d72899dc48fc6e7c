// The main window dispatches through the operations table: a handler given
// an index that has no row does nothing at all (no box, no pane touched, no
// font reset), instead of running some other entry's operation.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/ops/operations.h"
#include "workbench/pane/Pane.h"

#include <QTest>

#include <memory>

using molvek::FFrm;

// Calls the window's handlers by name with indexes outside their tables and checks that nothing
// observable changed. Each row gets a new window from init, destroyed by cleanup. The test first
// sets texts, a selection and a font that a wrongly run operation could disturb, makes the call,
// then compares them and the list of boxes asked.
class TestOperations : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void anIndexWithoutARowDoesNothing_data();
  void anIndexWithoutARowDoesNothing();

 private:
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestOperations::init() {
  dialogs_ = molvek::testing::ScriptedDialogs();
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestOperations::cleanup() { window_.reset(); }

void TestOperations::anIndexWithoutARowDoesNothing_data() {
  QTest::addColumn<QByteArray>("handler");
  QTest::addColumn<int>("index");
  QTest::newRow("Bt(10)") << QByteArray("OnBt") << 10;
  QTest::newRow("Bt(-1)") << QByteArray("OnBt") << -1;
  // Rows count from 0, so the size is the first index past the end, and this follows the menu as
  // it grows.
  QTest::newRow("OpLin(past the last)")
      << QByteArray("OnOpLin") << static_cast<int>(molvek::ops::kLinesMenu.size());
  QTest::newRow("OpLin(-1)") << QByteArray("OnOpLin") << -1;
  QTest::newRow("OpSel(4)") << QByteArray("OnOpSel") << 4;
  QTest::newRow("OpEd(2)") << QByteArray("OnOpEd") << 2;
}

void TestOperations::anIndexWithoutARowDoesNothing() {
  QFETCH(QByteArray, handler);
  QFETCH(int, index);
  // Lets an operation that asks get past its box, so that its effect would show as well.
  dialogs_.input_answers = {QStringLiteral("x")};
  const molvek::Text text1 = u"a,b c\r\n\r\nd";
  const molvek::Text text2 = u"kept";
  window_->text1()->setText(text1);
  window_->text2()->setText(text2);
  window_->text1()->setSelection(0, 3);
  QFont font = window_->text2()->paneFont();
  font.setFamily(QStringLiteral("Symbol"));
  window_->text2()->setPaneFont(font);

  // invokeMethod returns false when no such handler takes an int, so a renamed handler fails here
  // instead of passing because nothing ran. The direct connection runs it before the comparisons.
  QVERIFY(QMetaObject::invokeMethod(window_.get(), handler.constData(), Qt::DirectConnection, Q_ARG(int, index)));

  QCOMPARE(molvek::ToQString(window_->text1()->text()), molvek::ToQString(text1));
  QCOMPARE(molvek::ToQString(window_->text2()->text()), molvek::ToQString(text2));
  QCOMPARE(molvek::ToQString(window_->text1()->selectedText()), QStringLiteral("a,b"));
  QCOMPARE(window_->text2()->paneFont().family(), QStringLiteral("Symbol"));
  QVERIFY(dialogs_.asked.isEmpty());
}

QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
