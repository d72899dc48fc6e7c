// The Lines menu entries that remove all repeated lines and extract any
// column, driven through the real main window offscreen: entries triggered
// as the user picks them, the boxes answered by the scripted dialog service,
// the result read from Text2 and the count from the status line.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/examples.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <QAction>
#include <QLabel>
#include <QTest>

#include <memory>

using molvek::FFrm;

using molvek::testing::T;

// Checks two kinds of menu operation end to end: each test fills both panes, triggers an action,
// then compares Text2 and, where it matters, the status label or the boxes asked. Each runs
// between init, which builds a new window on fresh dialog and program state, and cleanup, which
// destroys it. Answers must be queued before the trigger, and "old result" in Text2 tells a
// replaced result from an untouched one.
class TestLinesRepeatsColumns : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void removeAllRepeatedShowsTheCount_data();
  void removeAllRepeatedShowsTheCount();
  void extractColumnAsksNumberThenSeparator_data();
  void extractColumnAsksNumberThenSeparator();
  void extractColumnRefusesABadNumber();
  void extractColumnCancelledKeepsText2();

 private:
  // Matches the object name prefix as well as the caption, so an action elsewhere with the same
  // text is not picked. The caption must be exact, dots included; nullptr means no such entry.
  QAction* Entry(const QString& caption) const {
    for (auto* action : window_->findChildren<QAction*>()) {
      if (action->objectName().startsWith(QStringLiteral("OpLin(")) && action->text() == caption) return action;
    }
    return nullptr;
  }
  QString Text2() const { return molvek::ToQString(window_->text2()->text()); }
  QString Status() const { return window_->findChild<QLabel*>(QStringLiteral("LDescr"))->text(); }
  void setPanes(const QString& text1, const QString& text2) {
    window_->text1()->setText(molvek::ToText(text1));
    window_->text2()->setText(molvek::ToText(text2));
  }

  // Declared before window_, as members are destroyed in reverse order: the window goes before the
  // dialogs and state it was built with.
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestLinesRepeatsColumns::init() {
  // No window exists at this point (cleanup reset the last one), so both objects can be
  // overwritten in place before the next window is built on them.
  dialogs_ = molvek::testing::ScriptedDialogs();
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestLinesRepeatsColumns::cleanup() { window_.reset(); }

void TestLinesRepeatsColumns::removeAllRepeatedShowsTheCount_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("text1");
  QTest::addColumn<QString>("text2");
  QTest::addColumn<QString>("status");
  // The lines are b, a, B, b, an empty one and a. The second b and the second a go, B stays
  // because case counts, and the empty line stays as the first of its kind: 2 removed.
  QTest::newRow("exact") << "Remove all repeated lines" << T("b¶a¶B¶b¶¶a¶") << T("b¶a¶B¶¶")
                         << "2 repeated lines removed";
  // Here B equals b too, so b, a and the empty line are left and 3 go.
  QTest::newRow("any case") << "Remove all repeated lines (any case)" << T("b¶a¶B¶b¶¶a¶") << T("b¶a¶¶")
                            << "3 repeated lines removed";
  QTest::newRow("none") << "Remove all repeated lines" << T("x¶y") << T("x¶y¶") << "0 repeated lines removed";
  QTest::newRow("one") << "Remove all repeated lines (any case)" << T("x¶X") << T("x¶")
                       << "1 repeated line removed";
}

void TestLinesRepeatsColumns::removeAllRepeatedShowsTheCount() {
  QFETCH(QString, caption);
  QFETCH(QString, text1);
  QFETCH(QString, text2);
  QFETCH(QString, status);
  setPanes(text1, QStringLiteral("old result"));
  QAction* entry = Entry(caption);
  QVERIFY(entry != nullptr);

  entry->trigger();

  QCOMPARE(Text2(), text2);
  QCOMPARE(molvek::ToQString(window_->text1()->text()), text1);
  QCOMPARE(Status(), status);
  QVERIFY(dialogs_.asked.isEmpty());
}

void TestLinesRepeatsColumns::extractColumnAsksNumberThenSeparator_data() {
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("separator");  // empty: OK on the empty field, a TAB
  QTest::addColumn<QString>("text1");
  QTest::addColumn<QString>("text2");
  // Column 2 of the three lines is b, nothing and e: a line with too few columns still gives an
  // empty line, and a leading separator makes column 1 empty.
  QTest::newRow("tab by default") << "2"
                                  << "" << T("a→b→c¶d¶→e") << T("b¶¶e¶");
  QTest::newRow("semicolon") << "3"
                             << ";" << T("1;2;3;4¶5;6") << T("3¶¶");
  // The separator is matched as a whole string, and a line without it is all column 1, so z comes
  // out entire.
  QTest::newRow("two characters") << "1"
                                  << "::" << T("x::y¶z") << T("x¶z¶");
}

void TestLinesRepeatsColumns::extractColumnAsksNumberThenSeparator() {
  QFETCH(QString, column);
  QFETCH(QString, separator);
  QFETCH(QString, text1);
  QFETCH(QString, text2);
  setPanes(text1, QStringLiteral("old result"));
  dialogs_.input_answers << column << separator;

  Entry(QStringLiteral("Extract column..."))->trigger();

  QCOMPARE(Text2(), text2);
  // A failed comparison returns from the test, so the size must be checked before asked[0] and
  // asked[1] are read.
  QCOMPARE(dialogs_.asked.size(), 2);
  QCOMPARE(dialogs_.asked[0].prompt, QStringLiteral("Column number (1, 2, ...):"));
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("Extract column"));
  QCOMPARE(dialogs_.asked[0].default_answer, QStringLiteral("1"));
  QCOMPARE(dialogs_.asked[1].prompt, QStringLiteral("Separator (empty: TAB):"));
  QCOMPARE(dialogs_.asked[1].caption, QStringLiteral("Extract column"));
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestLinesRepeatsColumns::extractColumnRefusesABadNumber() {
  setPanes(T("a→b"), QStringLiteral("old result"));
  dialogs_.input_answers << QStringLiteral("0");

  Entry(QStringLiteral("Extract column..."))->trigger();

  QCOMPARE(Text2(), QStringLiteral("old result"));
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Extract column: a whole number of at least 1")});
}

void TestLinesRepeatsColumns::extractColumnCancelledKeepsText2() {
  setPanes(T("a→b"), QStringLiteral("old result"));

  Entry(QStringLiteral("Extract column..."))->trigger();  // no answers: the first box is cancelled

  QCOMPARE(Text2(), QStringLiteral("old result"));
  QCOMPARE(dialogs_.asked.size(), 1);
}

QTEST_MAIN(TestLinesRepeatsColumns)
#include "tst_lines_repeats_columns.moc"
