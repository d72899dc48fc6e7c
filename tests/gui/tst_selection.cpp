// The Selection and Edition menus of the main window, driven through the real
// menu entries on the real panes, offscreen, with the scripted dialog service.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::Text;
using molvek::ToQString;

// Lets QtTest store Text values in the "text" and "expected" columns and hand them back through
// QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Text)

namespace {

// A scroll area gets its mouse events on the viewport, so a release has to be sent there to take
// the path of a real click. An editor of another kind receives it directly.
QWidget* MouseSurface(const Pane* pane) {
  QWidget* editor = pane->editorWidget();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) return area->viewport();
  return editor;
}

// Comparing as QString makes QCOMPARE print both texts when they differ.
QString Q(const Text& t) { return ToQString(t); }

}  // namespace

// QtTest runs init() and cleanup() around each data row, so each row starts with a new window, an
// empty dialog script and a new ProgramState. A slot ending in _data fills the table for the test
// of the same name.
class TestSelection : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void entriesOnText1UpdateTheCounters_data();
  void entriesOnText1UpdateTheCounters();
  void entriesActOnText2WithoutSelectionInText1();
  void text1SelectionWinsOverText2();
  void selectionData_data();
  void selectionData();
  void invertGroupsChecksTheAnswer_data();
  void invertGroupsChecksTheAnswer();
  void editionEntries_data();
  void editionEntries();

 private:
  // The name is the object name, such as "OpSel(1)", not the visible title. It must exist, since
  // callers trigger the result directly.
  QAction* Entry(const QString& name) const { return window_->findChild<QAction*>(name); }
  QString Caption(const char* label) const { return window_->findChild<QLabel*>(label)->text(); }
  // Selects in a pane and releases the mouse over it, which enables the Selection menu.
  void selectWithMouseUp(Pane* pane, std::int64_t start, std::int64_t length) {
    // The selection is already in place when the release arrives at the pane.
    pane->setSelection(start, length);
    QTest::mouseRelease(MouseSurface(pane), Qt::LeftButton, {}, QPoint(5, 5));
    pane->setSelection(start, length);  // the release may have moved the caret
  }

  // Both objects are handed to the window, which still asks through dialogs_ while a test runs.
  // They are declared before window_ so that they are destroyed after it.
  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestSelection::init() {
  // Earlier answers and recorded questions must not reach the next row. No window uses the old
  // state here, as cleanup() has already dropped it.
  dialogs_ = {};
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestSelection::cleanup() { window_.reset(); }

void TestSelection::entriesOnText1UpdateTheCounters_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<Text>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<Text>("expected");
  QTest::addColumn<QString>("length_caption");
  QTest::addColumn<QString>("lines_caption");

  // The 16 selected characters are the words with all blanks around them. The outer blanks vanish
  // and the gap shrinks to one blank, so 20 characters become 2 + 11 + 2 = 15.
  QTest::newRow("swap two words") << "OpSel(1)" << QStringList() << Text(u"x:  hello   world :y") << 2 << 16
                                  << Text(u"x:world hello:y") << "L =  15"
                                  << "NL =  1";
  // The reversed break is a lone LF and a lone CR with one character behind it: one line.
  QTest::newRow("invert string") << "OpSel(2)" << QStringList() << Text(u"a\r\nb") << 0 << 4 << Text(u"b\n\ra")
                                 << "L =  4"
                                 << "NL =  1";
  // The groups ab, cd, ef and the short rest g come back in reverse order, so the rest leads. L
  // counts CR and LF as one character each: 7 + 2 + 1 = 10.
  QTest::newRow("invert groups of 2") << "OpSel(3)" << QStringList{"2"} << Text(u"abcdefg\r\nz") << 0 << 7
                                      << Text(u"gefcdab\r\nz") << "L =  10"
                                      << "NL =  2";
}

void TestSelection::entriesOnText1UpdateTheCounters() {
  QFETCH(QString, entry);
  QFETCH(QStringList, answers);
  QFETCH(Text, text);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(Text, expected);
  QFETCH(QString, length_caption);
  QFETCH(QString, lines_caption);
  Pane* text1 = window_->text1();
  text1->setText(text);
  window_->text2()->setText(u"other pane");
  selectWithMouseUp(text1, start, length);
  // menuAction() is the entry that stands for the whole menu in the menu bar, so its state tells
  // whether the menu can be opened.
  QVERIFY(window_->findChild<QMenu*>("OpSelec")->menuAction()->isEnabled());
  // The answers have to be ready before trigger(), because the entry asks its question while it
  // runs.
  dialogs_.input_answers = answers;

  Entry(entry)->trigger();

  QCOMPARE(Q(text1->text()), Q(expected));
  QCOMPARE(Caption("EtL"), length_caption);
  QCOMPARE(Caption("EtNL"), lines_caption);
  // The caret stands behind the inserted text, nothing selected.
  QCOMPARE(text1->selectionLength(), 0);
  // Old end of the selection plus the change in length. For the swapped words: 2 + 16 + (15 - 20)
  // = 13, just before the ":y".
  QCOMPARE(text1->selectionStart(), static_cast<std::int64_t>(start + expected.size() - text.size() + length));
  QCOMPARE(Q(window_->text2()->text()), QStringLiteral("other pane"));
}

void TestSelection::entriesActOnText2WithoutSelectionInText1() {
  window_->text1()->setText(u"left alone");
  window_->text2()->setText(u"[one two]");
  selectWithMouseUp(window_->text2(), 1, 7);

  Entry("OpSel(1)")->trigger();

  QCOMPARE(Q(window_->text2()->text()), QStringLiteral("[two one]"));
  QCOMPARE(Q(window_->text1()->text()), QStringLiteral("left alone"));
  // The counter still describes Text1: "left alone" has 10 characters, while the changed Text2 has
  // 9.
  QCOMPARE(Caption("EtL"), QStringLiteral("L =  10"));
}

void TestSelection::text1SelectionWinsOverText2() {
  window_->text1()->setText(u"abc");
  window_->text2()->setText(u"xyz");
  // Both panes hold a selection when the entry runs, so only the precedence of Text1 decides which
  // one is reversed.
  window_->text2()->setSelection(0, 3);
  selectWithMouseUp(window_->text1(), 0, 3);

  Entry("OpSel(2)")->trigger();

  QCOMPARE(Q(window_->text1()->text()), QStringLiteral("cba"));
  QCOMPARE(Q(window_->text2()->text()), QStringLiteral("xyz"));
}

void TestSelection::selectionData_data() {
  QTest::addColumn<bool>("in_text1");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("shown");
  // Positions count from 0 and P2 is the start plus the length: 2 + 3 = 5. A bare caret gives P1 =
  // P2.
  QTest::newRow("characters 3 to 5 of Text1") << true << 2 << 3 << "Selection: P1 = 2, P2 = 5, L = 3";
  QTest::newRow("caret of Text2 after 4") << false << 4 << 0 << "Selection: P1 = 4, P2 = 4, L = 0";
}

void TestSelection::selectionData() {
  QFETCH(bool, in_text1);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, shown);
  window_->text1()->setText(u"abcdefgh");
  window_->text2()->setText(u"ijklmnop");
  selectWithMouseUp(window_->text1(), 0, 1);  // enables the menu
  if (in_text1) {
    window_->text1()->setSelection(start, length);
  } else {
    // The selection made to enable the menu must go, or Text1 would take precedence and its
    // positions would be shown.
    window_->text1()->setSelection(0, 0);
    window_->text2()->setSelection(start, length);
  }

  Entry("OpSel(0)")->trigger();

  QCOMPARE(Caption("EtSel"), shown);
  QCOMPARE(Q(window_->text1()->text()), QStringLiteral("abcdefgh"));
  QCOMPARE(window_->text1()->selectionLength(), in_text1 ? length : 0);
}

void TestSelection::invertGroupsChecksTheAnswer_data() {
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("expected");
  const QString text = "abcdefghijklmnopqrstuvwxyz";
  QTest::newRow("10 refused") << QStringList{"10"} << text;
  QTest::newRow("0 refused") << QStringList{"0"} << text;
  // With no scripted answer the input box counts as cancelled.
  QTest::newRow("cancel") << QStringList() << text;
  // 26 letters make two groups of 12 and a rest of 2, so yz comes first, then m to x, then a to l.
  QTest::newRow("12 accepted") << QStringList{"12"} << "yzmnopqrstuvwxabcdefghijkl";
  QTest::newRow("3 accepted") << QStringList{"3"} << "yzvwxstupqrmnojklghidefabc";
}

void TestSelection::invertGroupsChecksTheAnswer() {
  QFETCH(QStringList, answers);
  QFETCH(QString, expected);
  window_->text1()->setText(u"abcdefghijklmnopqrstuvwxyz");
  selectWithMouseUp(window_->text1(), 0, 26);
  dialogs_.input_answers = answers;

  Entry("OpSel(3)")->trigger();

  // One question in each row: a refused number is not asked for again, and the check on Messages()
  // below shows that no message follows either.
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].prompt, QStringLiteral("N:"));
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("Invert groups of N chars"));
  QCOMPARE(dialogs_.asked[0].default_answer, QStringLiteral("2"));
  QCOMPARE(Q(window_->text1()->text()), expected);
  if (expected == QStringLiteral("abcdefghijklmnopqrstuvwxyz")) {
    QCOMPARE(window_->text1()->selectionLength(), 26);  // a refused answer leaves the selection
  }
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestSelection::editionEntries_data() {
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("expected");
  // Moving c before its previous word and moving b behind its next word give the same line. The
  // line without the word is copied unchanged, and the last line gains a line break in Text2.
  QTest::newRow("previous word") << "OpEd(0)" << QStringList{"c"} << "a c b d\r\nno\r\n";
  QTest::newRow("next word") << "OpEd(1)" << QStringList{"b"} << "a c b d\r\nno\r\n";
  QTest::newRow("empty answer leaves Text2") << "OpEd(0)" << QStringList{""} << "kept";
  QTest::newRow("cancel leaves Text2") << "OpEd(1)" << QStringList() << "kept";
}

void TestSelection::editionEntries() {
  QFETCH(QString, entry);
  QFETCH(QStringList, answers);
  QFETCH(QString, expected);
  window_->text1()->setText(u"a b c d\r\nno");
  window_->text2()->setText(u"kept");
  // A font family set beforehand makes it visible if writing the result resets the pane's font.
  QFont symbol = window_->text2()->paneFont();
  symbol.setFamily(QStringLiteral("Symbol"));
  window_->text2()->setPaneFont(symbol);
  dialogs_.input_answers = answers;

  Entry(entry)->trigger();

  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].prompt, QStringLiteral("2016"));
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("Text:"));
  QCOMPARE(dialogs_.asked[0].default_answer, QString());
  QCOMPARE(Q(window_->text2()->text()), expected);
  // The entry reads Text1 and puts its result in Text2, so the source has to stay as it was.
  QCOMPARE(Q(window_->text1()->text()), QStringLiteral("a b c d\r\nno"));
  QCOMPARE(window_->text2()->paneFont().family(), QStringLiteral("Symbol"));  // left as it was
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
