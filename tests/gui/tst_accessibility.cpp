// A pane read through Qt's accessibility interfaces, as a screen reader reads
// it: every answer is what the pane holds (compared with Pane::text()), with
// lone CR and LF inside their line and surrogate pairs as one character; the
// caret and selection agree with the pane's own; edits and caret moves are
// told to a listening client.
#include "platform/qt_text.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneAccessible.h"
#include "workbench/pane/PaneEditor.h"
#include "workbench/text/lines.h"

#include <QAccessible>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

using namespace molvek;
using namespace std::literals;

namespace {

// CR LF lines with a lone CR, a lone LF (one right after a line break),
// surrogate pairs, words and two sentences.
const Text kText = u"one two\r\nx\ry\nz \U0001F600\u00E9 w\r\n\U0001F600\U0001F601 end. Next one.\r\n\nlast"s;

QString Q(TextView s) { return ToQString(s); }

QString Visible(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c == u'\r') out += "\\r";
    else if (c == u'\n') out += "\\n";
    else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) out += c;
    else out += QString("\\u%1").arg(int(c.unicode()), 4, 16, QChar('0'));
  }
  return out;
}

struct Span {
  int start;
  int end;
};

// The lines the pane shows: each ends after a CR LF pair, the last at the end.
std::vector<Span> LinesOf(TextView text) {
  std::vector<Span> lines;
  int start = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      lines.push_back({start, static_cast<int>(i) + 2});
      start = static_cast<int>(i) + 2;
    }
  }
  lines.push_back({start, static_cast<int>(text.size())});
  return lines;
}

Span LineHolding(const std::vector<Span>& lines, int offset) {
  for (const Span& line : lines)
    if (offset < line.end) return line;
  return lines.back();
}

// The character holding `offset`: two units for a surrogate pair.
Span CharacterHolding(TextView text, int offset) {
  const auto at = static_cast<std::size_t>(offset);
  if (QChar::isLowSurrogate(text[at]) && at > 0 && QChar::isHighSurrogate(text[at - 1]))
    return {offset - 1, offset + 1};
  if (QChar::isHighSurrogate(text[at]) && at + 1 < text.size()) return {offset, offset + 2};
  return {offset, offset + 1};
}

struct Told {
  QAccessible::Event type;
  int position;
  QString text;
};
std::vector<Told> told;

void RecordEvent(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::TextInserted: {
      auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
      told.push_back({e->type(), e->changePosition(), e->textInserted()});
      break;
    }
    case QAccessible::TextRemoved: {
      auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
      told.push_back({e->type(), e->changePosition(), e->textRemoved()});
      break;
    }
    case QAccessible::TextCaretMoved:
      told.push_back({event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {}});
      break;
    case QAccessible::TextSelectionChanged: {
      auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
      told.push_back(
          {e->type(), e->cursorPosition(), QString("%1-%2").arg(e->selectionStart()).arg(e->selectionEnd())});
      break;
    }
    default: break;
  }
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void nameAndDescriptionFromThePane();
  void textOfEveryRange();
  void characters();
  void lines_data();
  void lines();
  void linesShownInRows_data();
  void linesShownInRows();
  void words_data();
  void words();
  void sentenceRunsOverALoneBreak();
  void offsetsOutsideTheText();
  void caretAndSelectionAgreeWithThePane_data();
  void caretAndSelectionAgreeWithThePane();
  void selectionSetThroughTheInterface();
  void editsThroughTheInterface();
  void placesOnScreen();
  void editsAndCaretMovesAreTold();
  void aWholeNewTextIsTold();
  void typingInsideALineBreakIsToldInOrder();
  void fixUpsAreNotTold();
  void randomEditsReplayToThePaneText();

 private:
  QAccessibleTextInterface* textInterface() const;

  std::unique_ptr<Pane> pane_;
};

void AccessibilityTest::init() {
  pane_ = std::make_unique<Pane>();
  pane_->resize(500, 300);
  pane_->show();
  QVERIFY(QTest::qWaitForWindowExposed(pane_.get()));
  pane_->editorWidget()->setFocus();
  pane_->setText(kText);
}

void AccessibilityTest::cleanup() {
  PaneEditor::setSoftRows(SoftRows{});
  SetPaneAccessibilityListener(nullptr);
  told.clear();
  pane_.reset();
}

QAccessibleTextInterface* AccessibilityTest::textInterface() const {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane_->editorWidget());
  return accessible ? accessible->textInterface() : nullptr;
}

void AccessibilityTest::nameAndDescriptionFromThePane() {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane_->editorWidget());
  QVERIFY(accessible);
  pane_->setAccessibleName("Source text");
  pane_->setAccessibleDescription("The text the buttons work on");
  QCOMPARE(accessible->text(QAccessible::Name), QString("Source text"));
  QCOMPARE(accessible->text(QAccessible::Description), QString("The text the buttons work on"));
  // The editor's own name, where it has one, comes first.
  pane_->editorWidget()->setAccessibleName("Editor");
  QCOMPARE(accessible->text(QAccessible::Name), QString("Editor"));
}

void AccessibilityTest::textOfEveryRange() {
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const Text shown = pane_->text();
  QCOMPARE(text->characterCount(), static_cast<int>(shown.size()));
  const int count = text->characterCount();
  for (int start = 0; start <= count; ++start)
    for (int end = start; end <= count; ++end)
      QVERIFY2(text->text(start, end) == Q(TextView(shown).substr(start, end - start)),
               qPrintable(QString("[%1, %2): %3").arg(start).arg(end).arg(Visible(text->text(start, end)))));
}

void AccessibilityTest::characters() {
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const Text shown = pane_->text();
  const int count = static_cast<int>(shown.size());
  for (int offset = 0; offset < count; ++offset) {
    const Span expected = CharacterHolding(shown, offset);
    int start = -1;
    int end = -1;
    const QString at = text->textAtOffset(offset, QAccessible::CharBoundary, &start, &end);
    const QByteArray where = "offset " + QByteArray::number(offset);
    QVERIFY2(start == expected.start && end == expected.end, where);
    QCOMPARE(at, Q(TextView(shown).substr(start, end - start)));
    const QString after = text->textAfterOffset(offset, QAccessible::CharBoundary, &start, &end);
    QVERIFY2(start == expected.end, where);
    QCOMPARE(after, expected.end < count ? Q(TextView(shown).substr(start, end - start)) : QString());
    const QString before = text->textBeforeOffset(offset, QAccessible::CharBoundary, &start, &end);
    if (expected.start == 0) {
      QVERIFY2(before.isEmpty(), where);
    } else {
      QVERIFY2(end == expected.start && CharacterHolding(shown, expected.start - 1).start == start, where);
      QCOMPARE(before, Q(TextView(shown).substr(start, end - start)));
    }
  }
  // At the end: nothing at it, the last character before it.
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(count, QAccessible::CharBoundary, &start, &end), QString());
  QCOMPARE(text->textBeforeOffset(count, QAccessible::CharBoundary, &start, &end), QString("t"));
  QCOMPARE(start, count - 1);
}

void AccessibilityTest::lines_data() {
  QTest::addColumn<int>("boundary");
  QTest::newRow("line") << int(QAccessible::LineBoundary);
  QTest::newRow("paragraph") << int(QAccessible::ParagraphBoundary);
}

// The line of every offset, with the line before and after it; a lone CR or
// LF stays inside its line.
void AccessibilityTest::lines() {
  QFETCH(int, boundary);
  const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const Text shown = pane_->text();
  const std::vector<Span> lines = LinesOf(shown);
  QCOMPARE(lines.size(), std::size_t{4});
  auto substring = [&](Span span) { return Q(TextView(shown).substr(span.start, span.end - span.start)); };
  for (int offset = 0; offset <= static_cast<int>(shown.size()); ++offset) {
    const Span line = LineHolding(lines, offset);
    int start = -1;
    int end = -1;
    const QByteArray where = "offset " + QByteArray::number(offset);
    QCOMPARE(text->textAtOffset(offset, type, &start, &end), substring(line));
    QVERIFY2(start == line.start && end == line.end, where);
    auto it = std::find_if(lines.begin(), lines.end(), [&](const Span& s) { return s.start == line.start; });
    const QString before = text->textBeforeOffset(offset, type, &start, &end);
    QCOMPARE(before, it == lines.begin() ? QString() : substring(*(it - 1)));
    const QString after = text->textAfterOffset(offset, type, &start, &end);
    QCOMPARE(after, it + 1 == lines.end() ? QString() : substring(*(it + 1)));
  }
  // The caret's line, asked for as offset -2.
  pane_->setSelection(11, 0);  // on "x\ry\nz ...", after the lone CR
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(-2, type, &start, &end), substring(lines[1]));
  QCOMPARE(Visible(substring(lines[1])), Visible(Q(u"x\ry\nz \U0001F600\u00E9 w\r\n")));
}

void AccessibilityTest::linesShownInRows_data() { lines_data(); }

// The same lines when the pane shows them cut into rows of a few bytes: a
// line is the text's line, all its rows.
void AccessibilityTest::linesShownInRows() {
  PaneEditor::setSoftRows({4, 2});
  pane_->setText(kText);
  auto* editor = qobject_cast<PaneEditor*>(pane_->editorWidget());
  QVERIFY(editor->softBreaks().size() >= 6);
  lines();
}

void AccessibilityTest::words_data() {
  QTest::addColumn<QString>("within");  // the text the offset is the start of
  QTest::addColumn<QString>("word");
  QTest::newRow("first word") << "one two"
                              << "one";
  QTest::newRow("second word") << "two"
                               << "two";
  QTest::newRow("the space between") << " two"
                                     << " ";
  QTest::newRow("before a lone CR") << "x\ry"
                                    << "x";
  QTest::newRow("after a lone CR") << "y\nz"
                                   << "y";
  QTest::newRow("after a lone LF") << "z "
                                   << "z";
  QTest::newRow("after a sentence") << "Next"
                                    << "Next";
  QTest::newRow("last line") << "last"
                             << "last";
}

void AccessibilityTest::words() {
  QFETCH(QString, within);
  QFETCH(QString, word);
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const QString shown = Q(pane_->text());
  const int offset = static_cast<int>(shown.indexOf(within));
  QVERIFY(offset >= 0);
  for (const int inside : {offset, offset + static_cast<int>(word.size()) - 1}) {
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(inside, QAccessible::WordBoundary, &start, &end), word);
    QCOMPARE(start, offset);
    QCOMPARE(end, offset + static_cast<int>(word.size()));
  }
  // The word after it starts where it ends; the one before ends where it starts.
  int start = -1;
  int end = -1;
  text->textAfterOffset(offset, QAccessible::WordBoundary, &start, &end);
  QCOMPARE(start, offset + static_cast<int>(word.size()));
  if (offset > 0) {
    text->textBeforeOffset(offset, QAccessible::WordBoundary, &start, &end);
    QCOMPARE(end, offset);
    QCOMPARE(text->text(start, end), shown.mid(start, end - start));
  }
}

void AccessibilityTest::sentenceRunsOverALoneBreak() {
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const QString shown = Q(pane_->text());
  int start = -1;
  int end = -1;
  // A lone CR and LF don't end a sentence: the one at "x" runs to the line's end.
  const QString x_sentence =
      text->textAtOffset(static_cast<int>(shown.indexOf("x\r")), QAccessible::SentenceBoundary, &start, &end);
  QCOMPARE(Visible(x_sentence), Visible(Q(u"x\ry\nz \U0001F600\u00E9 w\r\n")));
  // A full stop does.
  const int next = static_cast<int>(shown.indexOf("Next"));
  const QString next_sentence = text->textAtOffset(next + 2, QAccessible::SentenceBoundary, &start, &end);
  QCOMPARE(start, next);
  QVERIFY2(next_sentence.startsWith("Next one."), qPrintable(Visible(next_sentence)));
  QCOMPARE(text->textBeforeOffset(next, QAccessible::SentenceBoundary, &start, &end).right(5), QString("end. "));
}

void AccessibilityTest::offsetsOutsideTheText() {
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const int count = text->characterCount();
  for (const int offset : {-1, count + 1}) {
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end), QString());
    QCOMPARE(start, -1);
    QCOMPARE(end, -1);
  }
  QCOMPARE(text->text(-5, count + 5), Q(pane_->text()));
  QCOMPARE(text->text(5, 2), QString());
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(0, QAccessible::NoBoundary, &start, &end), Q(pane_->text()));
  QCOMPARE(end, count);
}

void AccessibilityTest::caretAndSelectionAgreeWithThePane_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  const QString shown = Q(kText);
  QTest::newRow("caret at the start") << 0 << 0;
  QTest::newRow("caret after a lone CR") << int(shown.indexOf("y\n")) << 0;
  QTest::newRow("caret after a surrogate pair") << int(shown.indexOf(u'\u00E9')) << 0;
  QTest::newRow("caret at the end") << int(shown.size()) << 0;
  QTest::newRow("selection over a lone LF") << int(shown.indexOf("y\n")) << 3;
  QTest::newRow("selection of two surrogate pairs") << int(shown.indexOf(Q(u"\U0001F600\U0001F601"))) << 4;
  QTest::newRow("selection over a line break") << int(shown.indexOf("two")) << 6;
}

void AccessibilityTest::caretAndSelectionAgreeWithThePane() {
  QFETCH(int, start);
  QFETCH(int, length);
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  pane_->setSelection(start, length);
  QCOMPARE(text->cursorPosition(), start + length);
  QCOMPARE(text->selectionCount(), length > 0 ? 1 : 0);
  int from = -1;
  int to = -1;
  text->selection(0, &from, &to);
  if (length > 0) {
    QCOMPARE(from, static_cast<int>(pane_->selectionStart()));
    QCOMPARE(to - from, static_cast<int>(pane_->selectionLength()));
    QCOMPARE(text->text(from, to), Q(pane_->selectedText()));
  }
  // The caret put back through the interface.
  text->setCursorPosition(start);
  QCOMPARE(pane_->selectionStart(), std::int64_t{start});
  QCOMPARE(pane_->selectionLength(), std::int64_t{0});
  QCOMPARE(text->selectionCount(), 0);
}

void AccessibilityTest::selectionSetThroughTheInterface() {
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const int pair = static_cast<int>(Q(kText).indexOf(Q(u"\U0001F600\U0001F601")));
  text->setSelection(0, pair, pair + 4);
  QCOMPARE(pane_->selectionStart(), std::int64_t{pair});
  QCOMPARE(pane_->selectionLength(), std::int64_t{4});
  QCOMPARE(Q(pane_->selectedText()), Q(u"\U0001F600\U0001F601"));
  QCOMPARE(text->cursorPosition(), pair + 4);
  // Backwards: the caret at the start.
  text->setSelection(0, 12, 9);
  QCOMPARE(pane_->selectionStart(), std::int64_t{9});
  QCOMPARE(pane_->selectionLength(), std::int64_t{3});
  QCOMPARE(text->cursorPosition(), 9);
  // One selection only: another replaces it.
  text->addSelection(1, 3);
  QCOMPARE(text->selectionCount(), 1);
  QCOMPARE(pane_->selectionStart(), std::int64_t{1});
  QCOMPARE(pane_->selectionLength(), std::int64_t{2});
  text->removeSelection(0);
  QCOMPARE(text->selectionCount(), 0);
  QCOMPARE(pane_->selectionLength(), std::int64_t{0});
}

void AccessibilityTest::editsThroughTheInterface() {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane_->editorWidget());
  QVERIFY(accessible);
  QAccessibleEditableTextInterface* edit = accessible->editableTextInterface();
  QVERIFY(edit);
  QVERIFY(accessible->state().editable);
  QVERIFY(accessible->state().multiLine);
  Text expected = kText;
  const int lone_cr = static_cast<int>(Q(kText).indexOf(u'\r', 9));
  // Text put after a lone CR and LF joins nothing: they stay lone.
  edit->insertText(lone_cr + 1, "\n");
  expected.insert(static_cast<std::size_t>(lone_cr) + 1, u"\n");
  QCOMPARE(Visible(Q(pane_->text())), Visible(Q(expected)));
  QCOMPARE(pane_->lineCount(), CountLines(expected));
  edit->deleteText(0, 4);
  expected.erase(0, 4);
  edit->replaceText(0, 3, Q(u"\U0001F600"));
  expected.replace(0, 3, u"\U0001F600");
  QCOMPARE(Visible(Q(pane_->text())), Visible(Q(expected)));
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(expected.size()));
  QCOMPARE(textInterface()->text(0, 2), Q(u"\U0001F600"));
}

void AccessibilityTest::placesOnScreen() {
  QAccessibleTextInterface* text = textInterface();
  QVERIFY(text);
  const Text shown = pane_->text();
  int previous_x = -1;
  // The characters of the second line, each a rectangle to the right of the
  // one before, found again at its left edge.
  for (int offset = 9; offset < 20; offset = CharacterHolding(shown, offset).end) {
    const QRect rect = text->characterRect(offset);
    QVERIFY2(rect.isValid(), qPrintable(QString::number(offset)));
    QVERIFY(rect.left() > previous_x);
    previous_x = rect.left();
    QCOMPARE(text->offsetAtPoint(rect.topLeft() + QPoint(1, rect.height() / 2)), offset);
  }
  QVERIFY(text->characterRect(10).top() > text->characterRect(0).top());  // below the first line
}

// With a client listening: typing, deleting and moving the caret are told,
// in the pane's offsets.
void AccessibilityTest::editsAndCaretMovesAreTold() {
  SetPaneAccessibilityListener(RecordEvent);
  const int after_cr = static_cast<int>(Q(kText).indexOf("y\n"));
  pane_->setSelection(after_cr, 0);
  QTRY_VERIFY(!told.empty());
  QCOMPARE(told.back().type, QAccessible::TextCaretMoved);
  QCOMPARE(told.back().position, after_cr);
  told.clear();
  QTest::keyClicks(pane_->editorWidget(), "ab");
  QTest::sendKeyEvent(QTest::Click, pane_->editorWidget(), Qt::Key_unknown, Q(u"\U0001F601"), Qt::NoModifier);
  QTest::keyClick(pane_->editorWidget(), Qt::Key_Backspace);
  QTRY_VERIFY(!told.empty() && told.back().type == QAccessible::TextCaretMoved &&
              told.back().position == after_cr + 2);
  std::vector<Told> edits;
  for (const Told& t : told)
    if (t.type != QAccessible::TextCaretMoved) edits.push_back(t);
  QCOMPARE(edits.size(), std::size_t{4});
  QCOMPARE(edits[0].type, QAccessible::TextInserted);
  QCOMPARE(edits[0].position, after_cr);
  QCOMPARE(edits[0].text, QString("a"));
  QCOMPARE(edits[1].position, after_cr + 1);
  QCOMPARE(edits[1].text, QString("b"));
  QCOMPARE(edits[2].position, after_cr + 2);
  QCOMPARE(edits[2].text, Q(u"\U0001F601"));
  QCOMPARE(edits[3].type, QAccessible::TextRemoved);
  QCOMPARE(edits[3].position, after_cr + 2);
  QCOMPARE(edits[3].text, Q(u"\U0001F601"));
  // A selection is told with its ends and the caret.
  told.clear();
  pane_->setSelection(2, 5);
  QTRY_VERIFY(!told.empty());
  QCOMPARE(told.back().type, QAccessible::TextSelectionChanged);
  QCOMPARE(told.back().text, QString("2-7"));
  QCOMPARE(told.back().position, 7);
  // Deleting the selection tells what went, in the pane's units.
  told.clear();
  const Text selected = pane_->selectedText();
  QTest::keyClick(pane_->editorWidget(), Qt::Key_Delete);
  QTRY_VERIFY(!told.empty());
  QCOMPARE(told.front().type, QAccessible::TextRemoved);
  QCOMPARE(told.front().position, 2);
  QCOMPARE(Visible(told.front().text), Visible(Q(selected)));
}

void AccessibilityTest::aWholeNewTextIsTold() {
  SetPaneAccessibilityListener(RecordEvent);
  pane_->setText(u"new\r\ntext");
  QVERIFY(told.size() >= 2);
  QCOMPARE(told[0].type, QAccessible::TextRemoved);
  QCOMPARE(told[0].position, 0);
  QCOMPARE(Visible(told[0].text), Visible(Q(kText)));
  QCOMPARE(told[1].type, QAccessible::TextInserted);
  QCOMPARE(told[1].text, QString("new\r\ntext"));
}

std::vector<Told> TextChanges() {
  std::vector<Told> changes;
  for (const Told& t : told)
    if (t.type == QAccessible::TextInserted || t.type == QAccessible::TextRemoved) changes.push_back(t);
  return changes;
}

// The told changes, replayed on `text`: each removal must name the units it
// removes.
bool Replay(const std::vector<Told>& changes, QString& text) {
  for (const Told& change : changes) {
    if (change.type == QAccessible::TextInserted) {
      text.insert(change.position, change.text);
    } else {
      if (text.mid(change.position, change.text.size()) != change.text) return false;
      text.remove(change.position, change.text.size());
    }
  }
  return true;
}

// Typing between the CR and the LF of a break leaves the editor's line index
// stale; the next edit's offset is still the pane's, and so is undo's: the
// changes told, replayed on the text before, give the pane's text.
void AccessibilityTest::typingInsideALineBreakIsToldInOrder() {
  SetPaneAccessibilityListener(RecordEvent);
  const int inside_break = static_cast<int>(Q(kText).indexOf("\r\n")) + 1;
  pane_->setSelection(inside_break, 0);
  QTest::keyClicks(pane_->editorWidget(), "ab");
  QTRY_COMPARE(TextChanges().size(), std::size_t{2});
  QCOMPARE(TextChanges()[0].position, inside_break);
  QCOMPARE(TextChanges()[1].position, inside_break + 1);
  QCOMPARE(TextChanges()[1].text, QString("b"));
  for (int undo = 0; undo < 2; ++undo) QTest::keyClick(pane_->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClicks(pane_->editorWidget(), "c");
  QTRY_VERIFY(!TextChanges().empty() && TextChanges().back().text == "c");
  QString replayed = Q(kText);
  QVERIFY(Replay(TextChanges(), replayed));
  QCOMPARE(Visible(replayed), Visible(Q(pane_->text())));
  QCOMPARE(textInterface()->cursorPosition(), static_cast<int>(pane_->selectionStart()));
}

// Deleting X in "a CR X LF b" makes the lone CR and LF a line break: one
// removal is told, not the bytes the pane rewrites.
void AccessibilityTest::fixUpsAreNotTold() {
  pane_->setText(u"a\rX\nb");
  SetPaneAccessibilityListener(RecordEvent);
  pane_->setSelection(2, 1);
  QTest::keyClick(pane_->editorWidget(), Qt::Key_Delete);
  QTRY_VERIFY(!TextChanges().empty());
  QCoreApplication::processEvents();
  const std::vector<Told> changes = TextChanges();
  QCOMPARE(changes.size(), std::size_t{1});
  QCOMPARE(changes[0].type, QAccessible::TextRemoved);
  QCOMPARE(changes[0].position, 2);
  QCOMPARE(changes[0].text, QString("X"));
  int start = -1;
  int end = -1;
  QCOMPARE(Visible(textInterface()->textAtOffset(0, QAccessible::LineBoundary, &start, &end)), QString("a\\r\\n"));
}

// Keys, undo and the pane's own edits at random places: after each, the
// changes told so far, replayed on the first text, give the pane's text, and
// the last caret told is the pane's caret.
void AccessibilityTest::randomEditsReplayToThePaneText() {
  SetPaneAccessibilityListener(RecordEvent);
  std::mt19937 random(14);
  QWidget* editor = pane_->editorWidget();
  const Text pieces[] = {u"\r", u"\n", u"\r\n", u"\U0001F600", u"w"};
  for (int step = 0; step < 300; ++step) {
    switch (random() % 8) {
      case 0: pane_->setSelection(random() % (pane_->length() + 1), random() % 3); break;
      case 1: QTest::keyClicks(editor, "q"); break;
      case 2: QTest::keyClick(editor, Qt::Key_Return); break;
      case 3: QTest::keyClick(editor, Qt::Key_Backspace); break;
      case 4: QTest::keyClick(editor, Qt::Key_Delete); break;
      case 5: QTest::keyClick(editor, random() % 2 ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier); break;
      case 6: pane_->replaceSelection(pieces[random() % std::size(pieces)]); break;
      default: QTest::keyClick(editor, random() % 2 ? Qt::Key_Left : Qt::Key_Right); break;
    }
    QCoreApplication::processEvents();
    QString replayed = Q(kText);
    QVERIFY2(Replay(TextChanges(), replayed), qPrintable(QString("step %1").arg(step)));
    QVERIFY2(replayed == Q(pane_->text()), qPrintable(QString("step %1: %2").arg(step).arg(Visible(replayed))));
  }
  std::vector<Told> carets;
  for (const Told& t : told)
    if (t.type == QAccessible::TextCaretMoved || t.type == QAccessible::TextSelectionChanged) carets.push_back(t);
  QVERIFY(!carets.empty());
  QCOMPARE(carets.back().position, textInterface()->cursorPosition());
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
