// The transform buttons, the Paragraph frame and "Count brackets", clicked
// in the real main window offscreen; the panes are read back through the
// pane adapter and the font that the result pane's editor really draws with.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/find_child.h"
#include "tests/gui/support/when_modal.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/QtDialogs.h"
#include "workbench/pane/Pane.h"

#include <Qsci/qsciscintillabase.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::Text;

namespace {

// Drives the main window's controls by object name and compares what the panes, labels and dialogs
// then hold with literal results. init() builds the dialogs, a default ProgramState and the window
// on top of them; a test then fills Text1, presses buttons through click() or fires actions
// through Trigger(), and reads back Text2, a counter or the recorded messages. Font tests look
// both at the pane's QFont and at the family name Scintilla holds for its default style. cleanup()
// takes the window down before the dialogs it was given.
const Text kAlphabet = u"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";

// The family that fontconfig gives for a name, or the empty text without fc-match.
QString FontconfigMatch(const QString& family) {
  QProcess fc;
  fc.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), family});
  // A program that can't start, runs past ten seconds or exits with an error all end in the empty
  // text, which the caller takes as a reason to skip.
  if (!fc.waitForFinished(10000) || fc.exitCode() != 0) return QString();
  return QString::fromUtf8(fc.readAllStandardOutput()).trimmed();
}

// The font family the pane's editor draws its text with.
QString DrawnFamily(const Pane* pane) {
  auto* editor = qobject_cast<QsciScintillaBase*>(pane->editorWidget());
  if (editor == nullptr) return QString();
  char family[256] = {};
  // Asks Scintilla itself, so a font set on the pane that never reached the editor shows up as a
  // difference. The message writes a NUL-terminated name into the buffer.
  editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT, family);
  return QString::fromUtf8(family);
}

using molvek::testing::WhenModal;

}  // namespace

class TestButtons : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void buttonReplacesText2AndLeavesText1_data();
  void buttonReplacesText2AndLeavesText1();
  void alphabetTwiceAppendsTwiceAndCounts();
  void symbolTypefaceThenLowerCaseRestoresTheFont();
  void symbolTypefaceShowsGreekLetters();
  void symbolTypefaceStaysUntilTheNextButton();
  void quoteStyleFollowsTheOptions();
  void trimIsReadAtEachClick();
  void countBracketsShowsItsBox_data();
  void countBracketsShowsItsBox();
  void countBracketsInTheRealMessageBox();

 private:
  template <typename T = QWidget>
  T* find(const QString& name) const {
    return molvek::testing::FindChild<T>(window_.get(), name);
  }
  void click(const QString& name) {
    auto* button = find<QAbstractButton>(name);
    // QVERIFY returns from this helper only: the test is marked failed, but its next statements
    // still run.
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  void Trigger(const QString& name) {
    auto* action = find<QAction>(name);
    QVERIFY(action != nullptr);
    action->trigger();
  }
  Pane* text1() const { return window_->text1(); }
  Pane* text2() const { return window_->text2(); }

  // Each test starts with a fresh window and fresh dialogs; the test of the
  // real message box passes Qt's.
  std::unique_ptr<molvek::testing::ScriptedDialogs> scripted_;
  std::unique_ptr<molvek::QtDialogs> real_;
  molvek::ProgramState program_;
  // Declared last, so it is destroyed before the dialogs and the program state whose references it
  // was built on.
  std::unique_ptr<FFrm> window_;
};

void TestButtons::init() {
  scripted_ = std::make_unique<molvek::testing::ScriptedDialogs>();
  real_ = std::make_unique<molvek::QtDialogs>();
  // Done before the window is built, so that what an earlier test left in the program state
  // doesn't reach this one.
  program_ = molvek::ProgramState();
  // The choice hangs on the test function's name. Renaming countBracketsInTheRealMessageBox()
  // without this text would give it the scripted dialogs, and its QMessageBox checks would fail.
  const bool real = QString::fromLatin1(QTest::currentTestFunction()).contains(QLatin1String("RealMessageBox"));
  // The cast gives both arms of the conditional the common type Dialogs&; the two dialog classes
  // alone have none.
  window_ = std::make_unique<FFrm>(real ? static_cast<molvek::Dialogs&>(*real_) : *scripted_, program_);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestButtons::cleanup() {
  window_.reset();
  scripted_.reset();
  real_.reset();
}

void TestButtons::buttonReplacesText2AndLeavesText1_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("result");

  // One source for every button: mixed case, blanks before a break, three
  // breaks in a row, quotes and brackets.
  QTest::newRow("Bt(0) lower case") << "Bt(0)"
                                    << "hello world  \r\n\r\n\r\nsay \"hi\" x(y)";
  QTest::newRow("Bt(1) upper case") << "Bt(1)"
                                    << "HELLO WORLD  \r\n\r\n\r\nSAY \"HI\" X(Y)";
  // Besides the capitals, this one ends the last line with a CR LF that the source lacks; "Bt(7)"
  // does so too.
  QTest::newRow("Bt(2) sentence case") << "Bt(2)"
                                       << "Hello world  \r\n\r\n\r\nSay \"hi\" x(y)\r\n";
  // Only the first character of a word is raised and the rest is kept, so "hELLO" gives "HELLO",
  // not "Hello". A word that starts with a quote stays as it is: "hi" keeps its small h.
  QTest::newRow("Bt(3) title case") << "Bt(3)"
                                    << "HELLO WORLD  \r\n\r\n\r\nSay \"hi\" X(Y)";
  // The result is a single line: each break becomes chr(13)+chr(10), an empty line becomes an
  // empty literal, and the quotes around hi are doubled.
  QTest::newRow("Bt(4) concat, Basic") << "Bt(4)"
                                       << "\"hELLO wORLD  \"+chr(13)+chr(10)+  \"\"+chr(13)+chr(10)+  "
                                          "\"\"+chr(13)+chr(10)+  \"say \"\"hi\"\" x(y)\" ";
  // Three breaks in a row hold two empty lines; one of them stays, which leaves two breaks.
  QTest::newRow("Bt(5) empty lines") << "Bt(5)"
                                     << "hELLO wORLD  \r\n\r\nsay \"hi\" x(y)";
  QTest::newRow("Bt(6) right spaces") << "Bt(6)"
                                      << "hELLO wORLD\r\n\r\n\r\nsay \"hi\" x(y)";
  QTest::newRow("Bt(7) numbers") << "Bt(7)"
                                 << " 1 hELLO wORLD  \r\n 2 \r\n 3 \r\n 4 say \"hi\" x(y)\r\n";
  // The text is copied unchanged, as this button's effect is the font, checked in the
  // symbolTypeface tests.
  QTest::newRow("Bt(9) symbols") << "Bt(9)"
                                 << "hELLO wORLD  \r\n\r\n\r\nsay \"hi\" x(y)";
}

void TestButtons::buttonReplacesText2AndLeavesText1() {
  QFETCH(QString, button);
  QFETCH(QString, result);
  const Text source = u"hELLO wORLD  \r\n\r\n\r\nsay \"hi\" x(y)";
  text1()->setText(source);
  // Makes a button that appends, or does nothing, fail the comparison below.
  text2()->setText(u"an old result that must go");
  click(button);
  QCOMPARE(text2()->text(), molvek::ToText(result));
  QCOMPARE(text1()->text(), source);
}

void TestButtons::alphabetTwiceAppendsTwiceAndCounts() {
  text1()->setText(u"x\r\n");
  text2()->setText(u"kept");
  click("Bt(8)");
  click("Bt(8)");
  // The click adds no break of its own, so both runs of 52 letters land on the second line, after
  // the break that ends "x".
  QCOMPARE(text1()->text(), u"x\r\n" + kAlphabet + kAlphabet);
  QCOMPARE(text2()->text(), Text(u"kept"));
  // The change of Text1 updated its counters: 3 + 104 characters, 2 lines.
  QCOMPARE(find<QLabel>("EtL")->text(), QStringLiteral("L =  107"));
  QCOMPARE(find<QLabel>("EtNL")->text(), QStringLiteral("NL =  2"));
}

void TestButtons::symbolTypefaceThenLowerCaseRestoresTheFont() {
  const QString pane_font = window_->state().PaneFontName;
  Trigger("OpFnt(2)");  // size 12, which both buttons must keep
  text1()->setText(u"ABGD");
  click("Bt(9)");
  QCOMPARE(text2()->paneFont().family(), QStringLiteral("Symbol"));
  QCOMPARE(DrawnFamily(text2()), QStringLiteral("Symbol"));
  QCOMPARE(text2()->paneFont().pointSizeF(), 12.0);
  QCOMPARE(DrawnFamily(text1()), pane_font);

  click("Bt(0)");
  QCOMPARE(text2()->text(), Text(u"abgd"));
  QCOMPARE(text2()->paneFont().family(), pane_font);
  QCOMPARE(DrawnFamily(text2()), pane_font);
  QCOMPARE(text2()->paneFont().pointSizeF(), 12.0);
}

void TestButtons::symbolTypefaceShowsGreekLetters() {
  // fontconfig must match "Symbol" with a real symbol face (Debian's
  // fonts-urw-base35), not fall back to the sans serif face of the desktop.
  const QString matched = FontconfigMatch(QStringLiteral("Symbol"));
  if (matched.isEmpty()) QSKIP("fc-match is not installed");
  QVERIFY2(matched != FontconfigMatch(QStringLiteral("sans-serif")), qPrintable(matched));

  text1()->setText(u"abgd");
  click("Bt(9)");
  // paneFont() only repeats the family asked for; QFontInfo names the face Qt found for it. A
  // family name longer than fontconfig's passes too, as only its start is compared.
  const QString shown = QFontInfo(text2()->paneFont()).family();
  QVERIFY2(shown.startsWith(matched), qPrintable(shown + " / " + matched));
  QVERIFY(!QFontInfo(text1()->paneFont()).family().startsWith(matched));

  // For a look by eye: MOLVEK_SCREENSHOT=path.png saves the window as shown.
  const QString screenshot = qEnvironmentVariable("MOLVEK_SCREENSHOT");
  if (!screenshot.isEmpty()) QVERIFY(window_->grab().save(screenshot));
}

void TestButtons::symbolTypefaceStaysUntilTheNextButton() {
  text1()->setText(u"(a)");
  click("Bt(9)");
  Trigger("OpPars");  // another operation of the window leaves the font alone
  QCOMPARE(text2()->paneFont().family(), QStringLiteral("Symbol"));
  click("Bt(7)");
  QCOMPARE(text2()->paneFont().family(), window_->state().PaneFontName);
  QCOMPARE(text2()->text(), Text(u" 1 (a)\r\n"));
}

void TestButtons::quoteStyleFollowsTheOptions() {
  text1()->setText(u"a\r\nit's \"b\"");
  // Pascal doubles the apostrophe, leaves the double quotes, and puts a real line break after each
  // +#13#10+. Basic does the reverse with the quotes and stays on one line.
  const Text pascal = u"'a'+#13#10+\r\n'it''s \"b\"';";
  const Text basic = u"\"a\"+chr(13)+chr(10)+  \"it's \"\"b\"\"\" ";

  click("OpL(1)");
  QCOMPARE(window_->state().QuoteStyle, 1);
  QCOMPARE(text2()->text(), Text());  // choosing a style computes nothing
  click("Bt(4)");
  QCOMPARE(text2()->text(), pascal);

  // The style survives other operations.
  click("Bt(1)");
  click("Bt(9)");
  click("Bt(4)");
  QCOMPARE(text2()->text(), pascal);

  click("OpL(0)");
  click("Bt(4)");
  QCOMPARE(text2()->text(), basic);
  click("OpL(0)");  // clicking the chosen option again changes nothing
  QCOMPARE(window_->state().QuoteStyle, 0);
}

void TestButtons::trimIsReadAtEachClick() {
  text1()->setText(u"  a  \r\n  b  ");
  click("OpL(1)");
  click("OpTrim");
  QCOMPARE(text2()->text(), Text());  // the check box computes nothing
  click("Bt(4)");
  // With trimming on, both lines lose their leading blanks, but only the last loses its trailing
  // ones: "  a  " gives 'a  ' and "  b  " gives 'b'.
  QCOMPARE(text2()->text(), Text(u"'a  '+#13#10+\r\n'b';"));
  click("OpTrim");
  click("Bt(4)");
  QCOMPARE(text2()->text(), Text(u"'  a  '+#13#10+\r\n'  b  ';"));
}

void TestButtons::countBracketsShowsItsBox_data() {
  QTest::addColumn<QString>("text1");
  QTest::addColumn<int>("select1");  // characters selected from the start of Text1
  QTest::addColumn<int>("select2");  // and of Text2
  QTest::addColumn<QString>("message");

  QTest::newRow("whole text") << "f(a(b)" << 0 << 0 << "( : 2\r\n) : 1\r\n---------\r\nBalance: 1";
  // The minus sign takes the place of the blank after the colon.
  QTest::newRow("negative balance") << "a)" << 0 << 0 << "( : 0\r\n) : 1\r\n---------\r\nBalance:-1";
  // The first three characters are "((a", hence two opening brackets and no closing one.
  QTest::newRow("selection of Text1") << "((a))" << 3 << 0 << "( : 2\r\n) : 0\r\n---------\r\nBalance: 2";
  // A selection in Text2 has no say: the whole of Text1 is counted, giving 2 and 2.
  QTest::newRow("selection of Text2 only") << "((a))" << 0 << 2 << "( : 2\r\n) : 2\r\n---------\r\nBalance: 0";
  QTest::newRow("square and curly") << "[{()}]" << 0 << 0 << "( : 1\r\n) : 1\r\n---------\r\nBalance: 0";
}

void TestButtons::countBracketsShowsItsBox() {
  QFETCH(QString, text1);
  QFETCH(int, select1);
  QFETCH(int, select2);
  QFETCH(QString, message);
  this->text1()->setText(molvek::ToText(text1));
  // Four opening brackets that would change the counts if Text2 were read.
  text2()->setText(u"((((");
  this->text1()->setSelection(0, select1);
  text2()->setSelection(0, select2);
  Trigger("OpPars");
  // Comparing the whole list also proves that just one box was shown.
  QCOMPARE(scripted_->Messages(), QStringList({"Brackets: " + message}));
  QCOMPARE(this->text1()->text(), molvek::ToText(text1));
  QCOMPARE(text2()->text(), Text(u"(((("));
}

void TestButtons::countBracketsInTheRealMessageBox() {
  text1()->setText(u"f(a(b)");
  QString title, shown;
  // This and the icon start with values the box must not have, so the checks fail if no message
  // box was seen.
  int buttons = -1;
  QMessageBox::Icon icon = QMessageBox::Critical;
  // Must be set up before Trigger(), which doesn't return until the box is closed. The answer runs
  // inside that call, so capturing the locals by reference works.
  WhenModal([&](QWidget* box) {
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      title = message->windowTitle();
      shown = message->text();
      buttons = static_cast<int>(message->buttons().size());
      icon = message->icon();
    }
    // Outside the if, so that a modal widget of another type is closed as well and can't leave
    // Trigger() waiting.
    box->close();
  });
  Trigger("OpPars");
  QCOMPARE(title, QStringLiteral("Brackets"));
  QCOMPARE(shown, QStringLiteral("( : 2\r\n) : 1\r\n---------\r\nBalance: 1"));
  QCOMPARE(buttons, 1);
  QCOMPARE(icon, QMessageBox::NoIcon);
}

QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
