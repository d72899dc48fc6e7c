// Undo and redo in the main window, one step per operation: a result in
// Text2, "Use result as source", "New", a Selection-menu change, an Open,
// typing; the shared limit that drops the oldest steps first, and the
// status line's note when a change can't be kept at all.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/examples.h"
#include "tests/gui/support/find_child.h"
#include "tests/gui/support/main_window.h"
#include "tests/gui/support/window_helpers.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/UndoHistory.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::testing::FindChild;
using molvek::testing::T;

class TestUndo : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void operationIsUndoneWholeAndRedone_data();
  void operationIsUndoneWholeAndRedone();
  void typingAfterAnOperationIsUndoneFirst();
  void operationOffTheGuiThreadIsOneStep();
  void aNewEditEndsTheRedo();
  void useResultAsSourceIsOneStepOfBothPanes();
  void newIsUndoneInBothPanes();
  void aPaneEditedAfterNewUndoesItsOwnPartAlone();
  void selectionMenuChangeIsOneStep();
  void openAppendingToText1IsOneStep();
  void limitDropsTheOldestStepsFirst();
  void changeLargerThanTheLimitIsSaid();
  void typingBeyondTheLimitIsSaidAndNotKept();

 private:
  [[nodiscard]] Pane* text1() const { return window_->text1(); }
  [[nodiscard]] Pane* text2() const { return window_->text2(); }
  [[nodiscard]] static QString textOf(const Pane* pane) { return molvek::ToQString(pane->text()); }
  void click(const char* button) const;
  void trigger(const char* entry) const;
  static void key(Pane* pane, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
  [[nodiscard]] molvek::UndoHistory* history() const {
    return FindChild<molvek::UndoHistory>(window_.get(), QStringLiteral("UndoHistory"));
  }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestUndo::init() {
  dialogs_ = {};
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_, molvek::testing::Shown::kActive);
  QVERIFY(window_);
}

void TestUndo::cleanup() {
  window_.reset();
  molvek::testing::CloseVisibleWindows();
}

void TestUndo::click(const char* button) const {
  auto* b = FindChild<QPushButton>(window_.get(), QLatin1String(button));
  QVERIFY(b != nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
}

void TestUndo::trigger(const char* entry) const {
  auto* a = FindChild<QAction>(window_.get(), QLatin1String(entry));
  QVERIFY(a != nullptr);
  a->trigger();
}

// A key typed into the pane, as the user types it there.
void TestUndo::key(Pane* pane, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QVERIFY(molvek::testing::FocusPane(pane));
  QTest::keyClick(pane->editorWidget(), key, modifiers);
}

void TestUndo::operationIsUndoneWholeAndRedone_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("result");
  QTest::addColumn<int>("redoKey");
  QTest::addColumn<int>("redoModifiers");
  QTest::newRow("A, redo with Ctrl+Y") << "Bt(1)" << T("ÉTÉ¶DEUX\rTROIS") << int(Qt::Key_Y)
                                       << int(Qt::ControlModifier);
  QTest::newRow("a, redo with Ctrl+Shift+Z")
      << "Bt(0)" << T("été¶deux\rtrois") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestUndo::operationIsUndoneWholeAndRedone() {
  QFETCH(QString, button);
  QFETCH(QString, result);
  QFETCH(int, redoKey);
  QFETCH(int, redoModifiers);
  text1()->setText(molvek::ToText(T("Été¶deux\rTrois")));
  text2()->setText(molvek::ToText(T("old¶result")));
  click(button.toLatin1().constData());
  QCOMPARE(textOf(text2()), result);
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), T("old¶result"));
  key(text2(), static_cast<Qt::Key>(redoKey), Qt::KeyboardModifiers(redoModifiers));
  QCOMPARE(textOf(text2()), result);
  QCOMPARE(textOf(text1()), T("Été¶deux\rTrois"));  // the source is never touched
}

// A result that the runner wrote from its worker thread is a step as any.
void TestUndo::operationOffTheGuiThreadIsOneStep() {
  molvek::testing::RunnerOf(*window_)->setThreshold(0);
  text1()->setText(molvek::ToText(T("b¶a")));
  text2()->setText(u"before");
  click("Bt(1)");
  QVERIFY(molvek::testing::WaitForWork(*window_));
  QCOMPARE(textOf(text2()), T("B¶A"));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("before"));
  key(text2(), Qt::Key_Y);
  QCOMPARE(textOf(text2()), T("B¶A"));
}

// Typed edits of the result come back off first, then the operation.
void TestUndo::typingAfterAnOperationIsUndoneFirst() {
  text1()->setText(u"abc");
  text2()->setText(u"before");
  click("Bt(1)");
  QVERIFY(molvek::testing::FocusPane(text2()));
  text2()->setSelection(3, 0);
  QTest::keyClicks(text2()->editorWidget(), QStringLiteral("x"));
  QCOMPARE(textOf(text2()), QString("ABCx"));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("ABC"));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("before"));
  key(text2(), Qt::Key_Y);
  QCOMPARE(textOf(text2()), QString("ABC"));
  key(text2(), Qt::Key_Y);
  QCOMPARE(textOf(text2()), QString("ABCx"));
  QVERIFY(!text2()->canRedo());
}

void TestUndo::aNewEditEndsTheRedo() {
  text1()->setText(u"abc");
  text2()->setText(u"before");
  click("Bt(1)");
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("before"));
  QTest::keyClicks(text2()->editorWidget(), QStringLiteral("q"));
  QVERIFY(!text2()->canRedo());
  key(text2(), Qt::Key_Y);
  QCOMPARE(textOf(text2()), QString("qbefore"));
}

void TestUndo::useResultAsSourceIsOneStepOfBothPanes() {
  text1()->setText(molvek::ToText(T("b¶a")));
  click("Bt(1)");
  QCOMPARE(textOf(text2()), T("B¶A"));
  key(text1(), Qt::Key_R);  // the entry's shortcut
  QCOMPARE(textOf(text1()), T("B¶A"));
  QCOMPARE(textOf(text2()), QString());
  click("Bt(0)");  // and the next operation works on the result
  QCOMPARE(textOf(text2()), T("b¶a"));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString());
  key(text1(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), T("b¶a"));
  QCOMPARE(textOf(text2()), T("B¶A"));
  key(text1(), Qt::Key_Y);
  QCOMPARE(textOf(text1()), T("B¶A"));
  QCOMPARE(textOf(text2()), QString());
}

void TestUndo::newIsUndoneInBothPanes() {
  text1()->setText(u"source");
  text2()->setText(u"result");
  trigger("OpFtx(0)");
  QCOMPARE(textOf(text1()), QString());
  QCOMPARE(textOf(text2()), QString());
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), QString("source"));
  QCOMPARE(textOf(text2()), QString("result"));
}

// Text1 typed into after "New": Ctrl+Z in Text2 brings back Text2 alone, and
// Text1 undoes its typing, then its own part of "New".
void TestUndo::aPaneEditedAfterNewUndoesItsOwnPartAlone() {
  text1()->setText(u"source");
  text2()->setText(u"result");
  trigger("OpFtx(0)");
  QVERIFY(molvek::testing::FocusPane(text1()));
  QTest::keyClicks(text1()->editorWidget(), QStringLiteral("t"));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("result"));
  QCOMPARE(textOf(text1()), QString("t"));
  key(text1(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), QString());
  key(text1(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), QString("source"));
  QCOMPARE(textOf(text2()), QString("result"));
}

void TestUndo::selectionMenuChangeIsOneStep() {
  text1()->setText(molvek::ToText(T("keep abc¶def keep")));
  text1()->setSelection(5, 8);
  trigger("OpSel(2)");  // invert the string
  QCOMPARE(textOf(text1()), QString("keep fed\n\rcba keep"));
  key(text1(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), T("keep abc¶def keep"));
  key(text1(), Qt::Key_Y);
  QCOMPARE(textOf(text1()), QString("keep fed\n\rcba keep"));
}

void TestUndo::openAppendingToText1IsOneStep() {
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("three.txt"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("one\r\ntwo\r\nthree\r\n");
  file.close();
  text1()->setText(molvek::ToText(T("first¶")));
  dialogs_.file_answers = {path};
  trigger("OpFtx(1)");
  QCOMPARE(textOf(text1()), T("first¶one¶two¶three¶"));
  key(text1(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), T("first¶"));
}

// Four results of 7, 7, 9 and 7 bytes ("Ab cd" ends the text with a line
// break): the 16 bytes allowed keep the steps back to the second result, and
// the third undo finds nothing more.
void TestUndo::limitDropsTheOldestStepsFirst() {
  text1()->setText(u"abc def");
  history()->setLimit(16);
  for (const char* button : {"Bt(0)", "Bt(1)", "Bt(2)", "Bt(3)"}) click(button);
  QCOMPARE(textOf(text2()), QString("Abc Def"));
  QCOMPARE(history()->heldBytes(), 16);
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), T("Abc def¶"));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("ABC DEF"));
  QVERIFY(!text2()->canUndo());
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("ABC DEF"));
  auto* status = FindChild<QLabel>(window_.get(), QStringLiteral("LDescr"));
  QVERIFY(!status->text().contains(QStringLiteral("can't be undone")));
}

void TestUndo::changeLargerThanTheLimitIsSaid() {
  text1()->setText(u"abc");
  text2()->setText(u"a result that is longer than the limit");
  history()->setLimit(10);
  click("Bt(1)");
  QCOMPARE(textOf(text2()), QString("ABC"));
  auto* status = FindChild<QLabel>(window_.get(), QStringLiteral("LDescr"));
  QCOMPARE(status->text(), QString("This change can't be undone: it is larger than the undo limit."));
  key(text2(), Qt::Key_Z);
  QCOMPARE(textOf(text2()), QString("ABC"));
}

// The editor's own history counts too: typed text beyond the limit can't be
// undone, and the status line says so.
void TestUndo::typingBeyondTheLimitIsSaidAndNotKept() {
  history()->setLimit(10);
  QVERIFY(molvek::testing::FocusPane(text1()));
  QTest::keyClicks(text1()->editorWidget(), QStringLiteral("abcdefghijklmnop"));
  QCOMPARE(textOf(text1()), QString("abcdefghijklmnop"));
  auto* status = FindChild<QLabel>(window_.get(), QStringLiteral("LDescr"));
  QCOMPARE(status->text(), QString("This change can't be undone: it is larger than the undo limit."));
  QVERIFY(history()->heldBytes() <= 10);
  // The eleventh key passed the limit, and the history let go of all before
  // it: an undo takes back only the typing since.
  key(text1(), Qt::Key_Z);
  QCOMPARE(textOf(text1()), QString("abcdefghijk"));
  QVERIFY(!text1()->canUndo());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
