// The Lines menu and the key-line extraction, driven through the real main
// window offscreen: menu entries triggered as the user picks them, BtXtr
// and BtInsL clicked, the key typed into IdClau, the boxes answered by the
// scripted dialog service.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/examples.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using molvek::FFrm;
using molvek::Pane;
using molvek::Text;

using molvek::testing::T;

// Each case fills the two panes, queues the answers the dialog service should give, triggers an
// entry or button, and then reads Text2, its font and the list of boxes that were raised. Answers
// must be queued before the trigger, since the boxes are answered while the entry runs. dialogs_,
// program_ and window_ are renewed for every case and data row, so no answer, key or font carries
// over. Clipboard contents are the exception: they belong to the application, so the paste tests
// set their own.
class TestLines : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void everyEntryReplacesText2AndLeavesText1_data();
  void everyEntryReplacesText2AndLeavesText1();
  void cancelledPromptKeepsText2ButResetsFont_data();
  void cancelledPromptKeepsText2ButResetsFont();
  void intercalateReadsTheCurrentText2();
  void extractEntryWithNoMatchShowsTheKey();
  void aRefusedPatternShowsWhyAndKeepsText2_data();
  void aRefusedPatternShowsWhyAndKeepsText2();
  void btXtrExtractsTheLinesWithTheKey();
  void btXtrWithNoMatchShowsMessageAndKeepsText2();
  void btXtrWithAnEmptyKeyDoesNothing();
  void btXtrAndBtInsLKeepTheSymbolFontWhileTheLinesMenuResetsIt();
  void etClauFollowsIdClau_data();
  void etClauFollowsIdClau();
  void idClauKeepsTheFirstLineOfAPaste();
  void etClauKeepsToItsRowWhateverTheKeysLength();
  void insertLinesPictureShowsFourBarsWithAPlusInEachGap();

 private:
  // Finds the entry by object name, for example "OpLin(4)". A number without an entry gives null,
  // and callers trigger the result directly, so only existing numbers may be passed.
  QAction* Entry(int index) const { return window_->findChild<QAction*>(QStringLiteral("OpLin(%1)").arg(index)); }
  QString Text2() const { return molvek::ToQString(window_->text2()->text()); }
  QString Text2Family() const { return window_->text2()->paneFont().family(); }
  // What Bt(9) does to the font of Text2.
  void useSymbolFont() {
    // Changes the family on a copy of the current font, so size and style stay as they were. A
    // failed comparison in this helper marks the test as failed but returns only from the helper.
    QFont font = window_->text2()->paneFont();
    font.setFamily(QStringLiteral("Symbol"));
    window_->text2()->setPaneFont(font);
    QCOMPARE(Text2Family(), QStringLiteral("Symbol"));
  }
  void setPanes(const QString& text1, const QString& text2) {
    window_->text1()->setText(molvek::ToText(text1));
    window_->text2()->setText(molvek::ToText(text2));
  }
  void clickBtXtrWithKey(const QString& key) {
    // The key is typed as key events after clearing the field, so the field's own input handling
    // takes part. An empty key types nothing and leaves the field blank for the click.
    auto* id_clau = window_->findChild<QLineEdit*>(QStringLiteral("IdClau"));
    id_clau->clear();
    QTest::keyClicks(id_clau, key);
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("BtXtr")), Qt::LeftButton);
  }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
};

void TestLines::init() {
  dialogs_ = molvek::testing::ScriptedDialogs();
  program_ = molvek::ProgramState();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

// Destroys the window while the dialogs and state it was built from are still in place; the next
// init() replaces those.
void TestLines::cleanup() { window_.reset(); }

// Prompt and caption are compared only in rows with an answer; elsewhere they stay empty. Entry 9
// is left out because its result depends on Text2, which this test fills with a fixed text, and it
// has a test of its own. Entry 5 is also absent: it opens a form instead of an input box.
void TestLines::everyEntryReplacesText2AndLeavesText1_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("text1");
  QTest::addColumn<QString>("answer");  // empty: the entry asks nothing
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("text2");

  // Two empty lines stand between a and b, and one of them remains: three breaks become two.
  QTest::newRow("0 remove empty lines") << 0 << T("a¶¶¶b") << ""
                                        << ""
                                        << "" << T("a¶¶b");
  QTest::newRow("1 insert empty lines") << 1 << T("a¶b¶") << ""
                                        << ""
                                        << "" << T("a¶¶b¶¶");
  // A kept line brings along the break it had. L3 ended the text without one, so the result has
  // none either, while L2 in the next row keeps its own.
  QTest::newRow("2 odd lines") << 2 << T("L1¶L2¶L3") << ""
                               << ""
                               << "" << T("L1¶L3");
  QTest::newRow("3 even lines") << 3 << T("L1¶L2¶L3") << ""
                                << ""
                                << "" << T("L2¶");
  // Matching ignores case: "P" finds the p in both "Apple" and "Cherry pie". The last line had no
  // break in Text1 but gains one in the result.
  QTest::newRow("4 extract lines with") << 4 << T("Apple¶banana¶Cherry pie") << "P"
                                        << ""
                                        << "Fragment to find" << T("Apple¶Cherry pie¶");
  QTest::newRow("6 remove returns") << 6 << T("a¶b¶¶c¶") << ""
                                    << ""
                                    << ""
                                    << "abc";
  // Tabs on the left go as well as spaces, and the last line gains a break. Removing on the right,
  // in the next row, adds none.
  QTest::newRow("7 remove left spaces") << 7 << T("  a¶→→b") << ""
                                        << ""
                                        << "" << T("a¶b¶");
  QTest::newRow("8 remove right spaces") << 8 << T("a  ¶b ") << ""
                                         << ""
                                         << "" << T("a¶b");
  QTest::newRow("10 insert at left") << 10 << T("a¶b") << "x"
                                     << "Insert in front of line"
                                     << "Text:" << T("xa¶xb¶");
  // The break at the end of Text1 does not count as the start of a third line, so "; " is added
  // twice and not three times. The blank in the answer is kept.
  QTest::newRow("11 add to the end") << 11 << T("a¶b¶") << "; "
                                     << "Add to the end"
                                     << "Text:" << T("a; ¶b; ¶");
  QTest::newRow("12 remove lines with") << 12 << T("a key¶b¶KEY c") << "Key"
                                        << ""
                                        << "Fragment to find" << T("b¶");
  // When no line is left the result is an empty Text2, not a message and not the old text.
  QTest::newRow("12 every line holds the key") << 12 << T("ak¶bk") << "k"
                                               << ""
                                               << "Fragment to find"
                                               << "";
  // A line without the separator adds no text: the x does not appear. "=z" has nothing in front of
  // its separator, so no z appears either.
  QTest::newRow("13 fragments up to") << 13 << T("name=Ann¶age=5¶x¶=z") << "="
                                      << "Extract text in front of..."
                                      << "in front of...):" << T("name¶age¶¶");
  QTest::newRow("14 fragments from") << 14 << T("name=Ann¶age=5¶x¶z=") << "="
                                     << "Extract text rear of..."
                                     << "rear of...):" << T("Ann¶5¶¶");
  QTest::newRow("15 column") << 15 << T("a→b→c¶nocol¶→x") << ""
                             << ""
                             << "" << T("a¶¶");
  // Only the first separator divides a line: "k=v=w" splits into "k" and "v=w" and becomes
  // "v=w=k". A line without the separator stays as it is, and an empty side still changes place,
  // so "=ab" turns into "ab=".
  QTest::newRow("16 swap") << 16 << T("k=v=w¶plain¶=ab¶ab=") << "="
                           << "Interchange left - right"
                           << "According to this separator:):" << T("v=w=k¶plain¶ab=¶=ab¶");
  // Only neighbouring repeats are merged, so the a after b appears again. The empty first line is
  // dropped.
  QTest::newRow("17 repeated lines") << 17 << T("¶a¶a¶b¶a") << ""
                                     << ""
                                     << "" << T("a¶b¶a¶");
  // The lower-case word is replaced by a break, while "Separators" with a capital stays in the
  // text: here case counts.
  QTest::newRow("18 line to column") << 18 << "aseparatorsbSeparators"
                                     << ""
                                     << ""
                                     << "" << T("a¶bSeparators");
  QTest::newRow("22 extract lines matching") << 22 << T("ab1¶cd¶x22") << "\\d+$"
                                             << "Regular expression:"
                                             << "Lines matching" << T("ab1¶x22¶");
  // "ab1" and "cd" begin with a letter from a to c and are removed; "x22" does not and stays.
  QTest::newRow("23 remove lines matching") << 23 << T("ab1¶cd¶x22") << "^[a-c]"
                                            << "Regular expression:"
                                            << "Lines matching" << T("x22¶");
  QTest::newRow("1 empty text1") << 1 << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "";
  // An empty Text1 still counts as one line here and gains its break, whereas entry 1 in the row
  // above leaves it empty.
  QTest::newRow("7 empty text1") << 7 << ""
                                 << ""
                                 << ""
                                 << "" << T("¶");
}

void TestLines::everyEntryReplacesText2AndLeavesText1() {
  QFETCH(int, index);
  QFETCH(QString, text1);
  QFETCH(QString, answer);
  QFETCH(QString, prompt);
  QFETCH(QString, caption);
  QFETCH(QString, text2);
  // Text2 starts with a text that no row expects, so an entry that did nothing cannot pass.
  setPanes(text1, QStringLiteral("old result"));
  if (!answer.isEmpty()) dialogs_.input_answers << answer;

  Entry(index)->trigger();

  QCOMPARE(Text2(), text2);
  QCOMPARE(molvek::ToQString(window_->text1()->text()), text1);
  if (answer.isEmpty()) {
    // Nothing was queued for these rows, and the record of boxes must be empty too: the entry has
    // to work without asking.
    QVERIFY(dialogs_.asked.isEmpty());
  } else {
    QCOMPARE(dialogs_.asked.size(), 1);
    QCOMPARE(dialogs_.asked[0].kind, molvek::testing::AskedBox::Kind::kInput);
    QCOMPARE(dialogs_.asked[0].prompt, prompt);
    QCOMPARE(dialogs_.asked[0].caption, caption);
  }
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestLines::cancelledPromptKeepsText2ButResetsFont_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("empty_ok");  // OK on an empty field rather than Cancel
  // These are the entries that have an answer in the table above. Each gives two rows, one for
  // Cancel and one for OK on an empty field.
  for (int index : {4, 10, 11, 12, 13, 14, 16, 22, 23}) {
    QTest::addRow("%d cancel", index) << index << false;
    QTest::addRow("%d empty answer", index) << index << true;
  }
}

void TestLines::cancelledPromptKeepsText2ButResetsFont() {
  QFETCH(int, index);
  QFETCH(bool, empty_ok);
  setPanes(T("a=b¶c"), QStringLiteral("kept"));
  useSymbolFont();
  // An empty string in the queue is OK on an empty field; with nothing queued the box counts as
  // cancelled.
  if (empty_ok) dialogs_.input_answers << QString();

  Entry(index)->trigger();

  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(Text2(), QStringLiteral("kept"));
  // The font goes back to the one in the program state even though the text is kept, so the reset
  // does not depend on the answer.
  QCOMPARE(Text2Family(), window_->state().PaneFontName);
  QVERIFY(dialogs_.Messages().isEmpty());
}

void TestLines::intercalateReadsTheCurrentText2() {
  setPanes(T("a¶b¶"), T("1¶2¶3¶4"));
  Entry(9)->trigger();
  // Lines are taken in turn from both texts: a, 1, b, 2. Text1 has then run out, so 3 and 4 follow
  // on their own, and the final 4 gains a break.
  QCOMPARE(Text2(), T("a¶1¶b¶2¶3¶4¶"));
  Entry(9)->trigger();  // again, with the result as the second text
  // Now a, b meets a, 1, b, 2, 3, 4: the pairs a a and b 1 come first, then the remaining b, 2, 3,
  // 4.
  QCOMPARE(Text2(), T("a¶a¶b¶1¶b¶2¶3¶4¶"));
}

void TestLines::extractEntryWithNoMatchShowsTheKey() {
  setPanes(T("a¶b"), QStringLiteral("kept"));
  dialogs_.input_answers << QStringLiteral("zz");
  Entry(4)->trigger();
  // Messages() gives each box as caption, colon and text, so the key that was not found ends the
  // line.
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("No ocurrences of...: zz")});
  QCOMPARE(Text2(), QStringLiteral("kept"));
  // The answer is not stored as the key of the key box.
  QCOMPARE(window_->findChild<QLineEdit*>(QStringLiteral("IdClau"))->text(), QString());
}

void TestLines::aRefusedPatternShowsWhyAndKeepsText2_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("text1");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("message");
  // The pattern has two characters, so position 3, counted from 1, is just past its end, where the
  // parenthesis is missed.
  QTest::newRow("22 bad pattern") << 22 << T("a¶b") << "(a"
                                  << "Bad pattern at position 3: missing closing parenthesis";
  // The nested repeats can divide 40 letters in 2^39 ways, and the "!" makes every one of them
  // fail at the end. The match limit has to stop the search, or the test would not finish in
  // useful time.
  QTest::newRow("23 runaway pattern") << 23 << QString(40, u'a') + u'!' << "^(a+)+$"
                                      << "The pattern was stopped: it backtracks too much (match limit exceeded)";
}

void TestLines::aRefusedPatternShowsWhyAndKeepsText2() {
  QFETCH(int, index);
  QFETCH(QString, text1);
  QFETCH(QString, pattern);
  QFETCH(QString, message);
  setPanes(text1, QStringLiteral("kept"));
  dialogs_.input_answers << pattern;
  Entry(index)->trigger();
  QCOMPARE(dialogs_.Messages(), QStringList{QStringLiteral("Lines matching: ") + message});
  QCOMPARE(Text2(), QStringLiteral("kept"));
  QCOMPARE(molvek::ToQString(window_->text1()->text()), text1);
}

void TestLines::btXtrExtractsTheLinesWithTheKey() {
  setPanes(T("x¶apple pie¶APPLE¶y"), QStringLiteral("old"));
  clickBtXtrWithKey(QStringLiteral("Apple"));
  // The lines keep their own capitals although the key is written "Apple". No box may appear,
  // because the key comes from the field.
  QCOMPARE(Text2(), T("apple pie¶APPLE¶"));
  QCOMPARE(molvek::ToQString(window_->text1()->text()), T("x¶apple pie¶APPLE¶y"));
  QVERIFY(dialogs_.asked.isEmpty());
}

void TestLines::btXtrWithNoMatchShowsMessageAndKeepsText2() {
  setPanes(T("a¶b"), QStringLiteral("kept"));
  clickBtXtrWithKey(QStringLiteral("a  b"));
  QCOMPARE(dialogs_.asked.size(), 1);
  QCOMPARE(dialogs_.asked[0].kind, molvek::testing::AskedBox::Kind::kMessage);
  // The two blanks inside the key must reach the message unchanged, neither trimmed nor merged
  // into one.
  QCOMPARE(dialogs_.asked[0].prompt, QStringLiteral("a  b"));
  QCOMPARE(dialogs_.asked[0].caption, QStringLiteral("No ocurrences of..."));
  QCOMPARE(Text2(), QStringLiteral("kept"));
}

void TestLines::btXtrWithAnEmptyKeyDoesNothing() {
  setPanes(T("a¶b"), QStringLiteral("kept"));
  clickBtXtrWithKey(QString());
  // An empty key must not raise the "no occurrences" box either, which sets it apart from a key
  // that finds nothing.
  QVERIFY(dialogs_.asked.isEmpty());
  QCOMPARE(Text2(), QStringLiteral("kept"));
}

void TestLines::btXtrAndBtInsLKeepTheSymbolFontWhileTheLinesMenuResetsIt() {
  setPanes(T("a¶b"), QString());
  useSymbolFont();

  clickBtXtrWithKey(QStringLiteral("B"));
  QCOMPARE(Text2(), T("b¶"));
  QCOMPARE(Text2Family(), QStringLiteral("Symbol"));

  auto* insert_lines = window_->findChild<QWidget*>(QStringLiteral("BtInsL"));
  QTest::mouseClick(insert_lines, Qt::LeftButton, {}, insert_lines->rect().center());
  // The lines are taken from Text1, not from the "b" that the extraction just left in Text2.
  QCOMPARE(Text2(), T("a¶¶b"));
  QCOMPARE(Text2Family(), QStringLiteral("Symbol"));

  Entry(2)->trigger();
  QCOMPARE(Text2(), T("a¶"));
  QCOMPARE(Text2Family(), window_->state().PaneFontName);
  // If the pane font were Symbol itself, the comparison above would hold without any reset.
  QVERIFY(window_->state().PaneFontName != QStringLiteral("Symbol"));
}

void TestLines::etClauFollowsIdClau_data() {
  QTest::addColumn<QString>("typed");  // '\b' is Backspace
  QTest::addColumn<QString>("shown");
  QTest::newRow("typed") << "key"
                         << "key";
  QTest::newRow("blanks kept") << " a b "
                               << " a b ";
  QTest::newRow("one erased") << "keys\b"
                              << "key";
  QTest::newRow("emptied") << "ab\b\b"
                           << "";
}

void TestLines::etClauFollowsIdClau() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  auto* id_clau = window_->findChild<QLineEdit*>(QStringLiteral("IdClau"));
  auto* et_clau = window_->findChild<QLabel*>(QStringLiteral("EtClau"));
  for (const QChar c : typed) {
    if (c == QLatin1Char('\b')) {
      QTest::keyClick(id_clau, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(id_clau, QString(c));
    }
    // Compared after every key and not only at the end, so an echo that lags one key behind is
    // caught.
    QCOMPARE(et_clau->text(), id_clau->text());
  }
  QCOMPARE(et_clau->text(), shown);
}

// A key never holds a line break: a paste of lines into IdClau keeps the
// first, and its echo stays one line, above Bt(6).
void TestLines::idClauKeepsTheFirstLineOfAPaste() {
  auto* id_clau = window_->findChild<QLineEdit*>(QStringLiteral("IdClau"));
  auto* et_clau = window_->findChild<QLabel*>(QStringLiteral("EtClau"));
  QApplication::clipboard()->setText(QStringLiteral("line one\r\nline two\r\nline three\r\n"));
  id_clau->setFocus();
  // The paste goes through the field's own shortcut, so whatever it does with line breaks on input
  // is part of the test; setText() would go round that path.
  QTest::keyClick(id_clau, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(id_clau->text(), QStringLiteral("line one"));
  QCOMPARE(et_clau->text(), QStringLiteral("line one"));

  setPanes(T("x¶line one two¶y"), QStringLiteral("old"));
  QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("BtXtr")), Qt::LeftButton);
  // The line found contains "line one" but not the other pasted lines, so the extraction must have
  // used only the key that the field shows.
  QCOMPARE(Text2(), T("line one two¶"));
}

void TestLines::etClauKeepsToItsRowWhateverTheKeysLength() {
  auto* id_clau = window_->findChild<QLineEdit*>(QStringLiteral("IdClau"));
  auto* et_clau = window_->findChild<QLabel*>(QStringLiteral("EtClau"));
  const QWidget* below = window_->findChild<QPushButton*>(QStringLiteral("Bt(6)"));
  // A short key, one far wider than the window's row, and one of nine lines: the last two would
  // push a label that grew with its text to the right or downwards.
  for (const QString& key : {QStringLiteral("k"), QString(4000, QLatin1Char('w')),
                             QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni")}) {
    QApplication::clipboard()->setText(key);
    id_clau->clear();
    id_clau->setFocus();
    QTest::keyClick(id_clau, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(et_clau->text(), id_clau->text());
    // geometry() is relative to the parent widget, so these edges can be compared only as long as
    // the field, its echo and Bt(6) share one parent.
    QVERIFY2(et_clau->geometry().right() <= id_clau->geometry().right(), qPrintable(key.left(20)));
    QVERIFY2(et_clau->geometry().bottom() < below->geometry().top(), qPrintable(key.left(20)));
  }
}

// The picture of BtInsL: on grey, four black bars one above the other, and in
// each of the three gaps between them a red plus sign, right of the bars.
void TestLines::insertLinesPictureShowsFourBarsWithAPlusInEachGap() {
  auto* insert_lines = window_->findChild<QLabel*>(QStringLiteral("BtInsL"));
  QVERIFY(insert_lines != nullptr);
  const QImage picture = insert_lines->pixmap().toImage();
  QCOMPARE(picture.size(), QSize(22, 28));
  // Colours must be exactly equal, so blended edge pixels from smooth drawing or scaling would
  // fail the check in the loop below.
  auto is = [&](int x, int y, QColor colour) { return picture.pixelColor(x, y) == colour; };
  // The corner pixel sets the background colour, so nothing of the drawing may reach it.
  const QColor grey = picture.pixelColor(0, 0);
  QVERIFY(grey.red() == grey.green() && grey.green() == grey.blue());
  QVERIFY(grey != QColor(Qt::black) && grey != QColor(Qt::white));

  // The bars: the rows that hold black, in runs of rows; all black ends left of all red.
  QList<int> bar_rows;  // first row of each bar, then one past its last
  int black_right = -1;
  // Both limits start outside the picture, black at -1 and red at the width, so the first pixel of
  // each colour replaces them.
  int red_left = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    bool black = false;
    for (int x = 0; x < picture.width(); ++x) {
      QVERIFY2(is(x, y, grey) || is(x, y, Qt::black) || is(x, y, Qt::red),
               qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
      if (is(x, y, Qt::black)) black = true, black_right = std::max(black_right, x);
      if (is(x, y, Qt::red)) red_left = std::min(red_left, x);
    }
    // An odd count means the scan is inside a bar. A row is noted whenever that state changes, so
    // a bar on rows 3 to 5 would add 3 and 6. Four bars give 8 entries, and a bar touching the
    // bottom edge would lack its closing one.
    if (black != (bar_rows.size() % 2 == 1)) bar_rows << y;
  }
  QCOMPARE(bar_rows.size(), 8);
  QVERIFY(black_right < red_left);

  // In each gap, the red pixels form a plus: a row and a column of at least
  // three red pixels that cross, and nothing red outside those two lines.
  for (int gap = 0; gap < 3; ++gap) {
    // Odd entries end a bar and even ones start the next, so gap 0 runs from entry 1 to entry 2
    // and gap 2 from entry 5 to entry 6.
    const int top = bar_rows[2 * gap + 1];
    const int bottom = bar_rows[2 * gap + 2];  // one past the gap's last row
    int widest_row = -1, widest = 0, tallest_column = -1, tallest = 0;
    for (int y = top; y < bottom; ++y) {
      int n = 0;
      for (int x = 0; x < picture.width(); ++x) n += is(x, y, Qt::red);
      // The strict comparison keeps the first row with the highest count, which for a plus is its
      // crossbar; the columns are searched in the same way for the upright.
      if (n > widest) widest = n, widest_row = y;
    }
    for (int x = 0; x < picture.width(); ++x) {
      int n = 0;
      for (int y = top; y < bottom; ++y) n += is(x, y, Qt::red);
      if (n > tallest) tallest = n, tallest_column = x;
    }
    QVERIFY2(widest >= 3 && tallest >= 3, qPrintable(QStringLiteral("gap %1").arg(gap)));
    // Two strokes that do not meet would pass the length check, so the pixel where they should
    // cross must be red as well.
    QVERIFY(is(tallest_column, widest_row, Qt::red));
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        // Rejects a filled block or any stray dot: every red pixel has to lie on one of the two
        // strokes.
        if (is(x, y, Qt::red)) QVERIFY(y == widest_row || x == tallest_column);
      }
    }
  }
  // No red on the bars or outside the gaps.
  for (int y = 0; y < picture.height(); ++y) {
    // Entries 1 to 6 span the area from the end of the first bar to the start of the last. Taking
    // out the second bar (2 to 3) and the third (4 to 5) leaves exactly the three gaps; all other
    // rows must be free of red.
    if (y >= bar_rows[1] && y < bar_rows[6] && !(y >= bar_rows[2] && y < bar_rows[3]) &&
        !(y >= bar_rows[4] && y < bar_rows[5])) {
      continue;  // a gap
    }
    for (int x = 0; x < picture.width(); ++x) QVERIFY(!is(x, y, Qt::red));
  }
}

QTEST_MAIN(TestLines)
#include "tst_lines.moc"
