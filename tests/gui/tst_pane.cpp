// The pane adapter, driven like a user and like an operation: the text in
// CR LF form, positions in UTF-16 units, lone CR and LF kept inside their
// line, the counters after every edit, copy and paste between panes.
#include "platform/codec.h"
#include "platform/line_end.h"
#include "platform/qt_text.h"
#include "workbench/app/text_files.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneAccessible.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/PaneEditor.h"
#include "workbench/pane/UndoHistory.h"
#include "workbench/pane/position_index.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/clipboard_text.h"
#include "workbench/text/lines.h"
#include "workbench/text/utf16.h"
#include "workbench/text/work.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <random>
#include <span>
#include <thread>

using namespace molvek;
using namespace std::literals;
using B = QsciScintillaBase;

namespace {

QString Q(TextView s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// CR, LF and everything outside printable ASCII written out, so that a
// failed comparison shows where the texts differ.
QString Visible(TextView text) {
  QString out;
  for (const char16_t c : text) {
    if (c == u'\r') out += "\\r";
    else if (c == u'\n') out += "\\n";
    else if (c == u'\\') out += "\\\\";
    else if (c >= 0x20 && c < 0x7F) out += QChar(c);
    else out += QString("\\u%1").arg(int(c), 4, 16, QChar('0'));
  }
  return out;
}
QString Visible(const QString& text) { return Visible(ToText(text)); }

std::int64_t LineBreaks(TextView text) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == u'\r' && text[i + 1] == u'\n';
  return n;
}

PaneEditor* EditorOf(Pane& pane) { return qobject_cast<PaneEditor*>(pane.editorWidget()); }

// The editor's bytes with the soft breaks of a long line's rows taken out
// (none in a text without such a line).
std::string StoredBytes(Pane& pane) {
  PaneEditor* editor = EditorOf(pane);
  std::string bytes(editor->storedBytes(0, editor->byteLength()));
  TakeOutSoftBreaks(bytes);
  return bytes;
}

// The byte positions of the 0x0A bytes that follow no 0x0D.
std::vector<std::int64_t> SoftBreaksIn(std::string_view bytes) {
  std::vector<std::int64_t> at;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) at.push_back(static_cast<std::int64_t>(i));
  return at;
}

// Everything the pane must keep true after any edit: the counters follow
// the text, the editor holds exactly the stored form of the text (and the
// soft breaks it knows of), and the lines the editor shows are the lines
// between CR LF pairs, cut into rows at the soft breaks.
void CheckConsistent(Pane& pane, const char* where) {
  const Text text = pane.text();
  const QByteArray label(where);
  PaneEditor* editor = EditorOf(pane);
  const std::vector<std::int64_t> soft = SoftBreaksIn(editor->storedBytes(0, editor->byteLength()));
  QVERIFY2(editor->softBreaks() == soft, label + ": soft breaks");
  QVERIFY2(pane.length() == static_cast<std::int64_t>(text.size()), label + ": length");
  QVERIFY2(pane.lineCount() == CountLines(text), label + ": line count");
  QVERIFY2(StoredBytes(pane) == ToStored(text), label + ": stored form");
  QVERIFY2(pane.storedBytes() == ToStored(text), label + ": the pane's stored bytes");
  QVERIFY2(editor->sci(B::SCI_GETLINECOUNT) == LineBreaks(text) + 1 + static_cast<std::int64_t>(soft.size()),
           label + ": visible lines");
  // Positions convert right on every line, both ways; a row's start after a
  // soft break is the same place as the end of the row before it.
  std::int64_t units = 0;
  for (std::intptr_t line = 0; line < editor->sci(B::SCI_GETLINECOUNT); ++line) {
    const std::intptr_t start = editor->sci(B::SCI_POSITIONFROMLINE, line);
    const bool row = std::binary_search(soft.begin(), soft.end(), start - 1);
    QVERIFY2(editor->unitsBefore(start) == units, label + ": units before line " + QByteArray::number(line));
    QVERIFY2(editor->positionOfUnits(units) == (row ? start - 1 : start),
             label + ": start of line " + QByteArray::number(line));
    units += CountStored(editor->storedBytes(start, editor->sci(B::SCI_POSITIONFROMLINE, line + 1))).units;
  }
}

// The pane's conversions both ways against a plain count from the start of
// the editor's bytes: at every place, or at `samples` random ones and those
// around a few checkpoints of the pane's index; asked in a random order, so
// that checkpoints are cut from anywhere.
void CheckPositions(PaneEditor* editor, std::mt19937& rng, std::size_t samples, const QByteArray& label) {
  const std::string bytes(editor->storedBytes(0, editor->byteLength()));
  const auto size = static_cast<std::int64_t>(bytes.size());
  const std::int64_t total = CountStored(bytes).units;
  QVERIFY2(editor->unitCount() == total, label + ": units");
  std::vector<std::int64_t> positions;
  std::vector<std::int64_t> units;
  for (std::int64_t i = 0; samples == 0 && i <= std::max(size, total); ++i) {
    if (i <= size) positions.push_back(i);
    if (i <= total) units.push_back(i);
  }
  for (std::size_t i = 0; i < samples; ++i) {
    positions.push_back(static_cast<std::int64_t>(rng() % (size + 1)));
    units.push_back(static_cast<std::int64_t>(rng() % (total + 1)));
  }
  const std::vector<PositionIndex::Checkpoint>& checkpoints = editor->positionIndex().Checkpoints();
  for (std::size_t i = 0; i < checkpoints.size() && (samples == 0 || i < 3); ++i) {
    const PositionIndex::Checkpoint c = samples == 0 ? checkpoints[i] : checkpoints[rng() % checkpoints.size()];
    for (int d = -3; d <= 3; ++d) {
      positions.push_back(std::clamp<std::int64_t>(c.position + d, 0, size));
      units.push_back(std::clamp<std::int64_t>(c.units + d, 0, total));
    }
  }
  std::erase_if(positions, [&](std::int64_t p) {
    return p < size && (static_cast<unsigned char>(bytes[static_cast<std::size_t>(p)]) & 0xC0) == 0x80;
  });
  std::shuffle(positions.begin(), positions.end(), rng);
  std::shuffle(units.begin(), units.end(), rng);
  for (const std::int64_t p : positions) {
    const std::int64_t expected =
        CountStored(std::string_view(bytes).substr(0, static_cast<std::size_t>(p))).units;
    QVERIFY2(editor->unitsBefore(p) == expected, label + ": units before byte " + QByteArray::number(p));
  }
  for (const std::int64_t u : units) {
    const auto expected = static_cast<std::int64_t>(StoredPlaceOfUnits(bytes, u).offset);
    QVERIFY2(editor->positionOfUnits(u) == expected, label + ": place of unit " + QByteArray::number(u));
  }
}

// Puts `text` on the clipboard as a pane's copy does: exact, under the panes' own type.
void PutPaneCopy(const QString& text) {
  auto* data = new QMimeData;
  data->setText(text);
  data->setData(PaneEditor::kExactTextMimeType, text.toUtf8());
  QApplication::clipboard()->setMimeData(data);
}

void SendText(QWidget* w, const QString& text) {
  // ASCII as QTest types it; anything else one key event per character,
  // so that a surrogate pair goes in whole.
  for (qsizetype i = 0; i < text.size();) {
    if (text[i].unicode() < 0x80) {
      QTest::keyClicks(w, text.mid(i, 1));
      ++i;
      continue;
    }
    const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
    i += n;
  }
}

void Press(QWidget* w, const QString& token) {
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  static const Key keys[] = {
      {"<BS>", Qt::Key_Backspace, Qt::NoModifier},  {"<DEL>", Qt::Key_Delete, Qt::NoModifier},
      {"<ENTER>", Qt::Key_Return, Qt::NoModifier},  {"<LEFT>", Qt::Key_Left, Qt::NoModifier},
      {"<RIGHT>", Qt::Key_Right, Qt::NoModifier},   {"<SELRIGHT>", Qt::Key_Right, Qt::ShiftModifier},
      {"<END>", Qt::Key_End, Qt::NoModifier},       {"<PASTE>", Qt::Key_V, Qt::ControlModifier},
      {"<COPY>", Qt::Key_C, Qt::ControlModifier},   {"<CUT>", Qt::Key_X, Qt::ControlModifier},
      {"<UNDO>", Qt::Key_Z, Qt::ControlModifier},   {"<REDO>", Qt::Key_Y, Qt::ControlModifier},
      {"<SELALL>", Qt::Key_A, Qt::ControlModifier},
  };
  for (const Key& k : keys) {
    if (token == QLatin1String(k.name)) {
      QTest::keyClick(w, k.key, k.modifiers);
      return;
    }
  }
  if (token.startsWith("<IME>")) {
    QInputMethodEvent commit;
    commit.setCommitString(token.mid(5));
    QApplication::sendEvent(w, &commit);
    return;
  }
  SendText(w, token);
}

// Whether the grabbed pane shows the selection colour anywhere.
int HighlightPixels(const QImage& image, const QColor& highlight) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).rgb() == highlight.rgb();
  return n;
}

}  // namespace

class PaneTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void paneReadsInPieces();
  void theGapGoesToAFarCaretBeforeAKey();
  void malformedBytesCountAsTheEditorCounts_data();
  void malformedBytesCountAsTheEditorCounts();

  void roundTrip_data();
  void roundTrip();
  void setTextAcrossPieces_data();
  void setTextAcrossPieces();
  void documentFilledOnAnotherThread_data();
  void documentFilledOnAnotherThread();
  void documentNeverShownIsReleased();
  void documentRoomMadeWhereItIsFilled_data();
  void documentRoomMadeWhereItIsFilled();
  void documentRoomRefusedByItsGuard();
  void replacedTextConvertedInPartsKeepsItsPairs_data();
  void replacedTextConvertedInPartsKeepsItsPairs();
  void selection_data();
  void selection();
  void keyboardSelectionOfALoneCR();
  void typing_data();
  void typing();
  void copyAndCut_data();
  void copyAndCut();
  void replaceSelection_data();
  void replaceSelection();
  void appendText_data();
  void appendText();
  void appendBigTextToEmptyPane();
  void appendUtf8_data();
  void appendUtf8();
  void randomEditsKeepTheModel();

  void longLineReadsBackExactly();
  void longLineComesInEveryWay();
  void keysAtARowEdge_data();
  void keysAtARowEdge();
  void arrowsStepOverEveryRowEdge();
  void randomEditsOnRows();
  void rowsComeBackWithUndo();
  void longLineDroppedOrMiddleClickedComesInRows_data();
  void longLineDroppedOrMiddleClickedComesInRows();
  void editThatMakesARowLongCutsIt_data();
  void editThatMakesARowLongCutsIt();
  void manyKeysIntoOneRowKeepItInRows();
  void contextMenuDeleteCutsTheRowItJoins();
  void positionsFollowRandomEdits_data();
  void positionsFollowRandomEdits();
  void documentComesWithItsCheckpoints_data();
  void documentComesWithItsCheckpoints();
  void aDocumentNothingHoldsIsLetGoOfApart();
  void positionsWithTheGapInsideACharacter();

  void setSelectionScrollsToIt();
  void mouseReleaseReportsTheSelection();
  void selectionStaysVisibleWithoutFocus();
  void longLinesDontWrapAndBothScrollBarsShow();
  void caretStaysLitOnAVeryLongLine();
  void ownAccessibleObject();
  void fontSizeApplies();

 private:
  void RandomEdits(const Text& start_text, std::span<const Text> pieces, std::span<const char* const> keys,
                   int steps, unsigned seed);

  std::unique_ptr<Pane> pane_;
  std::unique_ptr<QLineEdit> other_;  // takes the focus away from the pane
};

void PaneTest::init() {
  pane_ = std::make_unique<Pane>();
  pane_->resize(400, 200);
  pane_->show();
  other_ = std::make_unique<QLineEdit>();
  QVERIFY(QTest::qWaitForWindowExposed(pane_.get()));
  pane_->activateWindow();
  pane_->editorWidget()->setFocus();
  QApplication::clipboard()->clear();
}

void PaneTest::cleanup() {
  PaneEditor::setSoftRows(SoftRows{});
  PaneEditor::setPositionBlock(PositionIndex::kBlock);
  pane_.reset();
  other_.reset();
}

// ---- the stored form in the editor (the mapping itself: tests/pane/)

// After a far caret jump the editor's buffer gap is moved to the caret
// while the event loop is free, so that the next key does not pay for it;
// never while the pane is read-only (a job may read its bytes in place).
// Typing there still gives the text exactly.
void PaneTest::theGapGoesToAFarCaretBeforeAKey() {
  constexpr unsigned kGetGapPosition = 2644;  // SCI_GETGAPPOSITION, which QScintilla does not name
  Text text;
  while (text.size() < (std::size_t{3} << 20)) text += u"line of words \u00E9\r\n";
  pane_->setText(text);
  PaneEditor* editor = EditorOf(*pane_);
  const auto gap = [&] { return editor->sci(kGetGapPosition); };
  QCOMPARE(gap(), static_cast<std::intptr_t>(editor->byteLength()));  // a new document's gap is at its end

  editor->setReadOnly(true);
  pane_->setSelection(1000, 0);
  QTest::qWait(20);
  QCOMPARE(gap(), static_cast<std::intptr_t>(editor->byteLength()));
  editor->setReadOnly(false);

  pane_->setSelection(2000, 0);
  const std::intptr_t caret = editor->sci(QsciScintillaBase::SCI_GETCURRENTPOS);
  QVERIFY(QTest::qWaitFor([&] { return gap() == caret; }, 1000));
  Press(pane_->editorWidget(), "k");
  text.insert(2000, u"k");
  QVERIFY(pane_->text() == text);
  CheckConsistent(*pane_, "after a key where the gap was moved");

  // Ahead of the gap too: the gap first goes to the end, then back.
  pane_->setSelection(static_cast<std::int64_t>(text.size()) - 500, 0);
  const std::intptr_t far_caret = editor->sci(QsciScintillaBase::SCI_GETCURRENTPOS);
  QVERIFY(QTest::qWaitFor([&] { return gap() == far_caret; }, 1000));
  Press(pane_->editorWidget(), "k");
  text.insert(text.size() - 500, u"k");
  QVERIFY(pane_->text() == text);
  CheckConsistent(*pane_, "after a key far ahead");
}

void PaneTest::paneReadsInPieces() {
  Text text;
  for (int i = 0; i < 20000; ++i)
    text += i % 7 == 0 ? u"caf\u00E9 \U0001F600\r\n"s : i % 11 == 0 ? u"a\rb\n"s : u"line "s;
  pane_->setText(text);
  const auto size = static_cast<std::int64_t>(text.size());
  for (const std::int64_t near : {std::int64_t{0}, size / 3, size / 3 + 1, size}) {
    const auto pieces = pane_->pieces(near);
    QCOMPARE(pieces->Size(), size);
    Text read;
    for (std::int64_t at = near; at < size;) {
      const TextPiece piece = pieces->Read(at, std::min(size, at + 1000));
      QVERIFY(piece.start <= at);
      const TextView units = piece.units.substr(static_cast<std::size_t>(at - piece.start));
      QVERIFY(!units.empty());
      read += units;
      at += static_cast<std::int64_t>(units.size());
    }
    QCOMPARE(Visible(read), Visible(TextView(text).substr(static_cast<std::size_t>(near))));
  }
}

void PaneTest::malformedBytesCountAsTheEditorCounts_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("stray trail byte") << QByteArray(
      "a\x80"
      "b");
  QTest::newRow("cut two-byte letter") << QByteArray("a\xC3");
  QTest::newRow("overlong") << QByteArray("\xC0\xAF\xE0\x80\xAF");
  QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80");
  QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
  QTest::newRow("noncharacters") << QByteArray("\xEF\xBF\xBF\xEF\xB7\x90\xF0\x9F\xBF\xBE");
  QTest::newRow("stored marks and letters") << QByteArray("\xFE\xC3\xA9\xFF\xF0\x9F\x98\x80");
}

// Positions come from the editor's counts: the pane's reading must agree.
void PaneTest::malformedBytesCountAsTheEditorCounts() {
  QFETCH(QByteArray, bytes);
  PaneEditor* editor = EditorOf(*pane_);
  editor->sci(B::SCI_APPENDTEXT, bytes.size(), reinterpret_cast<std::intptr_t>(bytes.constData()));
  const std::string_view view(bytes.constData(), bytes.size());
  QCOMPARE(CountStored(view).units, editor->sci(B::SCI_COUNTCODEUNITS, 0, bytes.size()));
  QCOMPARE(static_cast<std::int64_t>(FromStored(view).size()), CountStored(view).units);
  QCOMPARE(pane_->length(), CountStored(view).units);
}

// ---- text in and out

void PaneTest::roundTrip_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QString();
  QTest::newRow("one line") << Q(u"abc");
  QTest::newRow("line breaks") << Q(u"a\r\nb\r\n");
  QTest::newRow("only a break") << Q(u"\r\n");
  QTest::newRow("lone CR") << Q(u"a\rb");
  QTest::newRow("lone LF") << Q(u"a\nb");
  QTest::newRow("lone marks at the ends") << Q(u"\ra\n");
  QTest::newRow("LF CR") << Q(u"x\n\ry");
  QTest::newRow("CR CR LF LF") << Q(u"\r\r\n\n");
  QTest::newRow("text ends in lone CR") << Q(u"ab\r");
  QTest::newRow("non-ASCII") << Q(u"\u00E9t\u00E9 \u0436 \u4E2D\r\n\u00FC");
  QTest::newRow("astral") << Q(u"a\U0001F600\r\U0001D11E\n");
  QTest::newRow("nul") << Q(u"a\0b\r\n"sv);
}

void PaneTest::roundTrip() {
  QFETCH(QString, text);
  const Text t = ToText(text);
  QSignalSpy changes(pane_.get(), &Pane::textChanged);
  pane_->setText(t);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(Visible(pane_->text()), Visible(t));
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(t.size()));
  QCOMPARE(pane_->lineCount(), CountLines(t));
  // Lone marks stay inside their line: only CR LF pairs break it.
  QCOMPARE(EditorOf(*pane_)->sci(B::SCI_GETLINECOUNT), LineBreaks(t) + 1);
  CheckConsistent(*pane_, "after setText");
  // A text set whole starts the undo history again.
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(t));
}

void PaneTest::setTextAcrossPieces_data() {
  QTest::addColumn<QString>("text");
  const qsizetype piece = 1 << 18;  // the pieces the editor takes a text in
  QTest::newRow("break across pieces") << QString(piece - 1, 'a') + Q(u"\r\nb");
  QTest::newRow("lone CR at a piece end") << QString(piece - 1, 'a') + Q(u"\rb");
  QTest::newRow("astral across pieces") << QString(piece - 1, 'a') + Q(u"\U0001F600b");
}

void PaneTest::setTextAcrossPieces() {
  QFETCH(QString, text);
  const Text t = ToText(text);
  pane_->setText(t);
  QVERIFY(pane_->text() == t);
  CheckConsistent(*pane_, "big setText");
}

// A document that another thread fills, from the text or from its stored
// bytes, shows as setText would show the text.
void PaneTest::documentFilledOnAnotherThread_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("stored");  // filled from the stored bytes (LoadStored)
  const qsizetype piece = 1 << 20;   // the pieces the document takes a text in
  const std::pair<const char*, QString> texts[] = {
      {"empty", QString()},
      {"line breaks", Q(u"a\r\nb\r\n")},
      {"lone marks at the ends", Q(u"\ra\n")},
      {"LF CR", Q(u"x\n\ry")},
      {"CR CR LF LF", Q(u"\r\r\n\n")},
      {"astral and accents", Q(u"\u00E9t\u00E9 a\U0001F600\r\U0001D11E\n\u4E2D")},
      {"noncharacter", Q(u"a\uFFFFb\r\n")},
      {"break across pieces", QString(piece - 1, 'a') + Q(u"\r\nb")},
      {"lone CR at a piece end", QString(piece - 1, 'a') + Q(u"\rb")},
      {"astral across pieces", QString(piece - 1, 'a') + Q(u"\U0001F600b\u00E9")},
  };
  for (const auto& [name, text] : texts) {
    QTest::addRow("%s, from the text", name) << text << false;
    QTest::addRow("%s, from the stored bytes", name) << text << true;
  }
  // The stored bytes are counted in pieces of 4 MiB: a letter across the cut.
  QString lines = QString(98, 'a') + Q(u"\r\n");
  while (lines.size() < (qsizetype{4} << 20)) lines += lines;  // short lines: quick to paint
  lines.resize((qsizetype{4} << 20) - 2, 'a');
  QTest::newRow("astral across stored pieces") << lines + Q(u"\U0001F600\r\u00E9") << true;
  // Pieces of a text are converted while the one before goes in: four of
  // them, a surrogate pair across the first cut, which moves it on by one,
  // and a CR LF across the second.
  QTest::newRow("pair and line break across text pieces")
      << lines.left(piece - 1) + Q(u"\U0001F600") + lines.left(piece - 1) + Q(u"\r\n") + lines.left(piece) +
             Q(u"\u00E9\r")
      << false;
}

void PaneTest::documentFilledOnAnotherThread() {
  QFETCH(QString, text);
  QFETCH(bool, stored);
  const Text t = ToText(text);
  Pane reference;  // what setText makes of the text (a noncharacter becomes U+FFFD)
  reference.setText(t);
  const Text shown = reference.text();
  pane_->setText(u"before");
  const int live = PaneDocument::LiveCount();
  std::shared_ptr<PaneDocument> document = pane_->makeDocument();
  QCOMPARE(PaneDocument::LiveCount(), live + 1);
  std::thread filler([&] {
    if (stored) {
      document->LoadStored(ToStored(t));
    } else {
      document->Load(t);
    }
  });
  filler.join();
  QVERIFY(document->Loaded());
  QSignalSpy changes(pane_.get(), &Pane::textChanged);
  pane_->setDocument(*document);
  QCOMPARE(changes.count(), 1);
  QCOMPARE(PaneDocument::LiveCount(), live);
  QCOMPARE(Visible(pane_->text()), Visible(shown));
  QVERIFY(StoredBytes(*pane_) == StoredBytes(reference));
  QCOMPARE(pane_->selectionStart(), 0);
  CheckConsistent(*pane_, "after setDocument");
  // It starts the editor's own history, which then takes typing.
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(shown));
  SendText(pane_->editorWidget(), "z");
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(t.size()) + 1);
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(shown));
}

void PaneTest::documentNeverShownIsReleased() {
  const int live = PaneDocument::LiveCount();
  {
    std::shared_ptr<PaneDocument> filled = pane_->makeDocument();
    std::shared_ptr<PaneDocument> empty = pane_->makeDocument();
    std::thread([&] { filled->Load(u"a text\r\nnever shown"); }).join();
    QCOMPARE(PaneDocument::LiveCount(), live + 2);
  }
  QCOMPARE(PaneDocument::LiveCount(), live);
}

void PaneTest::documentRoomMadeWhereItIsFilled_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("stored");
  QTest::newRow("a text") << Q(u"one\r\ntwo \u00E9\U0001F600\r\n") << false;
  QTest::newRow("stored bytes") << Q(u"one\r\ntwo \u00E9\U0001F600\r\n") << true;
  QTest::newRow("no text") << QString() << false;
}

// The room of a document made apart is made by the thread that fills it,
// through the guard, once, even for no text; the pane then shows the text.
void PaneTest::documentRoomMadeWhereItIsFilled() {
  QFETCH(QString, text);
  QFETCH(bool, stored);
  const Text t = ToText(text);
  pane_->setText(u"before");
  const int live = PaneDocument::LiveCount();
  int guarded = 0;
  std::thread::id made_on;
  std::shared_ptr<PaneDocument> document =
      pane_->makeDocumentApart(std::size_t{1} << 20, [&](const std::function<void()>& make) {
        ++guarded;
        made_on = std::this_thread::get_id();
        make();
      });
  QCOMPARE(guarded, 0);
  QCOMPARE(PaneDocument::LiveCount(), live + 1);
  std::thread::id filler_id;
  std::thread filler([&] {
    filler_id = std::this_thread::get_id();
    if (stored) {
      document->LoadStored(ToStored(t));
    } else {
      document->Load(t);
    }
  });
  filler.join();
  QCOMPARE(guarded, 1);
  QVERIFY(made_on == filler_id);
  pane_->setDocument(*document);
  QCOMPARE(guarded, 1);
  QCOMPARE(PaneDocument::LiveCount(), live);
  QCOMPARE(Visible(pane_->text()), Visible(t));
  CheckConsistent(*pane_, "after setDocument");
  SendText(pane_->editorWidget(), "z");
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(t.size()) + 1);
}

// A guard that refuses (a cancelled job's) stops the load with its
// exception: nothing is made, and the document is let go of as one never shown.
void PaneTest::documentRoomRefusedByItsGuard() {
  const int live = PaneDocument::LiveCount();
  {
    std::shared_ptr<PaneDocument> document =
        pane_->makeDocumentApart(4096, [](const std::function<void()>&) { throw WorkCancelled(); });
    bool stopped = false;
    std::thread([&] {
      try {
        document->Load(u"a text");
      } catch (const WorkCancelled&) {
        stopped = true;
      }
    }).join();
    QVERIFY(stopped);
    QVERIFY(!document->Loaded());
    QCOMPARE(PaneDocument::LiveCount(), live + 1);
  }
  QCOMPARE(PaneDocument::LiveCount(), live);
  QCOMPARE(Visible(pane_->text()), Visible(Text{}));
}

void PaneTest::replacedTextConvertedInPartsKeepsItsPairs_data() {
  QTest::addColumn<QString>("pair");
  QTest::newRow("surrogate pairs") << Q(u"\U0001F600");
  QTest::newRow("CR LF") << Q(u"\r\n");
}

// A long inserted text is converted in parts on threads of their own: after
// one letter, pairs of units, so that an even count of units from the start
// (where a plain cut in parts of equal size falls, for two to eight parts)
// stands inside a pair. Each part must end at a character's boundary.
void PaneTest::replacedTextConvertedInPartsKeepsItsPairs() {
  QFETCH(QString, pair);
  Text inserted = u"a";
  for (int i = 0; i < 300000; ++i) inserted += ToText(pair);
  std::shared_ptr<PaneDocument> document = pane_->makeDocument();
  std::thread([&] { document->LoadReplaced(ToStored(u"xy"), {1, 1}, inserted); }).join();
  pane_->setDocument(*document);
  const Text expected = u"x" + inserted + u"y";
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(expected.size()));
  QVERIFY(pane_->text() == expected);
  QVERIFY(StoredBytes(*pane_) == ToStored(expected));
}

// ---- selection

void PaneTest::selection_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("start");
  QTest::addColumn<qint64>("length");
  QTest::addColumn<qint64>("gotStart");
  QTest::addColumn<qint64>("gotLength");
  QTest::addColumn<QString>("selected");
  auto row = [](const char* name, const char16_t* text, qint64 s, qint64 l, qint64 gs, qint64 gl,
                const char16_t* sel) { QTest::newRow(name) << Q(text) << s << l << gs << gl << Q(sel); };
  row("inside a line", u"abcdef", 1, 3, 1, 3, u"bcd");
  row("a break counts two", u"ab\r\ncd", 1, 4, 1, 4, u"b\r\nc");
  row("on the second line", u"ab\r\ncd", 4, 2, 4, 2, u"cd");
  row("lone marks count one", u"a\rb\nc", 1, 3, 1, 3, u"\rb\n");
  row("after non-ASCII", u"\u00E9\u4E2D\r\nxy", 4, 2, 4, 2, u"xy");
  row("astral counts two", u"a\U0001F600b\r\nc", 1, 3, 1, 3, u"\U0001F600b");
  row("after astral on a later line", u"\U0001F600\r\n\U0001F600xy", 6, 2, 6, 2, u"xy");
  row("start beyond the end", u"abc", 10, 2, 3, 0, u"");
  row("length beyond the end", u"abc", 1, 10, 1, 2, u"bc");
  row("negative start", u"abc", -4, 2, 0, 2, u"ab");
  row("negative length", u"abc", 1, -1, 1, 0, u"");
  row("start inside a pair", u"a\U0001F600b", 2, 2, 1, 3, u"\U0001F600b");
  row("end inside a pair", u"a\U0001F600b", 0, 2, 0, 1, u"a");
  row("whole text", u"x\r\ny\rz", 0, 6, 0, 6, u"x\r\ny\rz");
}

void PaneTest::selection() {
  QFETCH(QString, text);
  QFETCH(qint64, start);
  QFETCH(qint64, length);
  QFETCH(qint64, gotStart);
  QFETCH(qint64, gotLength);
  QFETCH(QString, selected);
  pane_->setText(ToText(text));
  pane_->setSelection(start, length);
  QCOMPARE(pane_->selectionStart(), gotStart);
  QCOMPARE(pane_->selectionLength(), gotLength);
  QCOMPARE(Visible(pane_->selectedText()), Visible(selected));
}

void PaneTest::keyboardSelectionOfALoneCR() {
  pane_->setText(u"a\rb");
  pane_->setSelection(1, 0);
  QTest::keyClick(pane_->editorWidget(), Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(pane_->selectionStart(), 1);
  QCOMPARE(pane_->selectionLength(), 1);
  QCOMPARE(Visible(pane_->selectedText()), QString("\\r"));
}

// ---- typing

void PaneTest::typing_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("start");
  QTest::addColumn<qint64>("length");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("changes");
  // The keys are typed with `length` characters after `start` selected.
  auto select = [](const char* name, const char16_t* text, qint64 start, qint64 length, const QStringList& keys,
                   const char16_t* clip, const char16_t* expected, int changes) {
    QTest::newRow(name) << Q(text) << start << length << keys << Q(clip) << Q(expected) << changes;
  };
  auto row = [&](const char* name, const char16_t* text, qint64 caret, const QStringList& keys,
                 const char16_t* clip, const char16_t* expected,
                 int changes) { select(name, text, caret, 0, keys, clip, expected, changes); };
  row("type at the start", u"ab\r\ncd", 0, {"xy"}, u"", u"xyab\r\ncd", 2);
  row("type at the end", u"ab\r\ncd", 6, {"x"}, u"", u"ab\r\ncdx", 1);
  row("type into an empty pane", u"", 0, {"hi"}, u"", u"hi", 2);
  row("backspace removes a lone CR", u"a\rb", 2, {"<BS>"}, u"", u"ab", 1);
  row("delete at a lone CR", u"a\rb", 1, {"<DEL>"}, u"", u"ab", 1);
  row("delete at a lone LF", u"a\nb", 1, {"<DEL>"}, u"", u"ab", 1);
  row("backspace over a break removes both", u"a\r\nb", 3, {"<BS>"}, u"", u"ab", 1);
  row("delete before a break removes both", u"a\r\nb", 1, {"<DEL>"}, u"", u"ab", 1);
  row("enter inserts CR LF", u"ab", 1, {"<ENTER>"}, u"", u"a\r\nb", 1);
  row("enter after a lone CR", u"a\rb", 2, {"<ENTER>"}, u"", u"a\r\r\nb", 1);
  row("enter before a lone LF", u"a\nb", 1, {"<ENTER>"}, u"", u"a\r\n\nb", 1);
  row("letters typed beside lone marks", u"a\rb", 1, {"\u00E9", "<RIGHT>", "\u0436"}, u"", u"a\u00E9\r\u0436b", 2);
  row("astral typed", u"ab", 1, {"\U0001F600"}, u"", u"a\U0001F600b", 1);
  row("astral by the input method", u"a\rb", 2, {"<IME>\U0001F600\u00E9"}, u"", u"a\r\U0001F600\u00E9b", 1);
  row("astral removed by one backspace", u"a\U0001F600b", 3, {"<BS>"}, u"", u"ab", 1);
  row("arrows step over lone marks", u"a\r\nb", 0, {"<RIGHT>", "<RIGHT>", "x"}, u"", u"a\r\nxb", 1);
  row("paste lone marks", u"ab", 1, {"<PASTE>"}, u"x\ry\nz\r\nw", u"ax\ry\nz\r\nwb", 1);
  row("paste is undone in one step", u"ab", 1, {"<PASTE>", "<UNDO>"}, u"x\ry\nz\r\nw", u"ab", 2);
  row("paste over a selection", u"abc", 1, {"<SELRIGHT>", "<PASTE>"}, u"\n", u"a\nc", 1);
  row("paste LF after a lone CR makes a break", u"a\rb", 2, {"<PASTE>"}, u"\n", u"a\r\nb", 1);
  row("undo typing", u"ab", 2, {"x", "y", "<UNDO>"}, u"", u"ab", 3);
  row("redo", u"ab", 2, {"x", "<UNDO>", "<REDO>"}, u"", u"abx", 3);
  row("select all and type", u"a\rb\r\nc", 0, {"<SELALL>", "z"}, u"", u"z", 1);
  // A lone CR and a lone LF that come to stand side by side are a CR LF
  // pair, a line break: the pane then shows one, and the caret stays on the
  // line before it.
  row("delete X between lone CR and LF", u"a\rX\nb", 2, {"<DEL>"}, u"", u"a\r\nb", 1);
  row("backspace X between lone CR and LF", u"a\rX\nb", 3, {"<BS>"}, u"", u"a\r\nb", 1);
  row("typing after they met", u"a\rX\nb", 2, {"<DEL>", "y"}, u"", u"ay\r\nb", 2);
  row("undo brings the lone marks back", u"a\rX\nb", 2, {"<DEL>", "<UNDO>"}, u"", u"a\rX\nb", 2);
  // The caret can stand between the CR and the LF of a break when an
  // operation put it there.
  row("type between CR and LF", u"\r\nz", 1, {"b"}, u"", u"\rb\nz", 1);
  row("backspace between CR and LF", u"x\r\n\r\nz", 2, {"<BS>"}, u"", u"x\n\r\nz", 1);
  row("delete between CR and LF", u"x\r\nz", 2, {"<DEL>"}, u"", u"x\rz", 1);
  select("delete from LF to CR of two breaks", u"a\r\nX\r\nb", 2, 3, {"<DEL>"}, u"", u"a\r\nb", 1);
  select("type over LF to CR of two breaks", u"a\r\nX\r\nb", 2, 3, {"y"}, u"", u"a\ry\nb", 1);
  row("undo and redo of the meeting", u"a\rX\nb", 2, {"<DEL>", "<UNDO>", "<REDO>"}, u"", u"a\r\nb", 3);
}

void PaneTest::typing() {
  QFETCH(QString, text);
  QFETCH(qint64, start);
  QFETCH(qint64, length);
  QFETCH(QStringList, keys);
  QFETCH(QString, clipboard);
  QFETCH(QString, expected);
  QFETCH(int, changes);
  pane_->setText(ToText(text));
  pane_->setSelection(start, length);
  if (!clipboard.isEmpty()) PutPaneCopy(clipboard);

  int signals_seen = 0;
  QStringList stale;  // counts that were not up to date when the signal came
  connect(pane_.get(), &Pane::textChanged, this, [&] {
    ++signals_seen;
    const Text now = pane_->text();
    if (pane_->length() != static_cast<std::int64_t>(now.size()) || pane_->lineCount() != CountLines(now))
      stale << Visible(now);
  });
  for (const QString& key : keys) {
    Press(pane_->editorWidget(), key);
    CheckConsistent(*pane_, qPrintable(key));
  }
  QCOMPARE(Visible(pane_->text()), Visible(expected));
  QCOMPARE(signals_seen, changes);
  QVERIFY2(stale.isEmpty(), qPrintable(stale.join(", ")));
}

// ---- copy and cut give the panes the exact text (plain text: tst_clipboard)

void PaneTest::copyAndCut_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("start");
  QTest::addColumn<qint64>("length");
  QTest::addColumn<bool>("cut");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QString>("left");
  auto row = [](const char* name, const char16_t* text, qint64 s, qint64 l, bool cut, const char16_t* clip,
                const char16_t* left) { QTest::newRow(name) << Q(text) << s << l << cut << Q(clip) << Q(left); };
  row("copy lone marks", u"ab\rc\nd\r\ne", 1, 5, false, u"b\rc\nd", u"ab\rc\nd\r\ne");
  row("copy a break and marks", u"ab\rc\nd\r\ne", 1, 8, false, u"b\rc\nd\r\ne", u"ab\rc\nd\r\ne");
  row("copy non-ASCII", u"\u00E9\U0001F600\r", 0, 4, false, u"\u00E9\U0001F600\r", u"\u00E9\U0001F600\r");
  row("cut lone CR", u"a\rb", 1, 1, true, u"\r", u"ab");
  row("cut that makes a break", u"a\rX\nb", 2, 1, true, u"X", u"a\r\nb");
}

void PaneTest::copyAndCut() {
  QFETCH(QString, text);
  QFETCH(qint64, start);
  QFETCH(qint64, length);
  QFETCH(bool, cut);
  QFETCH(QString, clipboard);
  QFETCH(QString, left);
  pane_->setText(ToText(text));
  pane_->setSelection(start, length);
  Press(pane_->editorWidget(), cut ? "<CUT>" : "<COPY>");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QCOMPARE(Visible(QString::fromUtf8(data->data(PaneEditor::kExactTextMimeType))), Visible(clipboard));
  QCOMPARE(Visible(pane_->text()), Visible(left));
  CheckConsistent(*pane_, "after copy or cut");
}

// ---- edits through the adapter

void PaneTest::replaceSelection_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("start");
  QTest::addColumn<qint64>("length");
  QTest::addColumn<QString>("insert");
  QTest::addColumn<QString>("expected");
  auto row = [](const char* name, const char16_t* text, qint64 s, qint64 l, const char16_t* insert,
                const char16_t* expected) {
    QTest::newRow(name) << Q(text) << s << l << Q(insert) << Q(expected);
  };
  row("replace inside a line", u"abcdef", 1, 3, u"XY", u"aXYef");
  row("insert at the caret", u"abc", 1, 0, u"\r\n", u"a\r\nbc");
  row("replace across a break", u"ab\r\ncd", 1, 4, u"-", u"a-d");
  row("insert lone marks", u"ab", 1, 0, u"\r\n\n\r", u"a\r\n\n\rb");
  row("LF after a lone CR makes a break", u"a\r", 2, 0, u"\nb", u"a\r\nb");
  row("CR before a lone LF makes a break", u"\nb", 0, 0, u"a\r", u"a\r\nb");
  row("insert between CR and LF splits the break", u"a\r\nb", 2, 0, u"x", u"a\rx\nb");
  row("remove the LF of a break", u"a\r\nb", 2, 1, u"", u"a\rb");
  row("replace from the LF of a break", u"a\r\nb\r\nc", 2, 2, u"\nz", u"a\r\nz\r\nc");
  row("replace up to the CR of a break", u"a\r\nb", 1, 1, u"x", u"ax\nb");
  row("replace from LF to CR of two breaks", u"a\r\nb\r\nc", 2, 3, u"", u"a\r\nc");
  row("replace everything by nothing", u"a\rb\r\n", 0, 5, u"", u"");
  row("astral and non-ASCII", u"ab", 1, 1, u"\U0001F600\u00E9", u"a\U0001F600\u00E9");
  row("lone surrogate stored as U+FFFD", u"ab", 1, 0, u"\xD800", u"a\uFFFDb");
}

void PaneTest::replaceSelection() {
  QFETCH(QString, text);
  QFETCH(qint64, start);
  QFETCH(qint64, length);
  QFETCH(QString, insert);
  QFETCH(QString, expected);
  pane_->setText(ToText(text));
  pane_->setSelection(start, length);
  QSignalSpy changes(pane_.get(), &Pane::textChanged);
  pane_->replaceSelection(ToText(insert));
  QCOMPARE(changes.count(), 1);
  QCOMPARE(Visible(pane_->text()), Visible(expected));
  QCOMPARE(pane_->selectionStart(), start + insert.size());
  QCOMPARE(pane_->selectionLength(), 0);
  CheckConsistent(*pane_, "after replaceSelection");
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(text));
  CheckConsistent(*pane_, "after undo");
}

void PaneTest::appendText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("appended");
  QTest::addColumn<QString>("expected");
  auto row = [](const char* name, const char16_t* text, const char16_t* appended, const char16_t* expected) {
    QTest::newRow(name) << Q(text) << Q(appended) << Q(expected);
  };
  row("to an empty pane", u"", u"x\ry\r\n", u"x\ry\r\n");
  row("after a break", u"a\r\n", u"b\r\n", u"a\r\nb\r\n");
  row("LF after a lone CR makes a break", u"a\r", u"\nb", u"a\r\nb");
  row("lone LF stays lone", u"a", u"\nb", u"a\nb");
}

void PaneTest::appendText() {
  QFETCH(QString, text);
  QFETCH(QString, appended);
  QFETCH(QString, expected);
  pane_->setText(ToText(text));
  pane_->setSelection(0, 0);
  QSignalSpy changes(pane_.get(), &Pane::textChanged);
  pane_->appendText(ToText(appended));
  QCOMPARE(changes.count(), 1);
  QCOMPARE(Visible(pane_->text()), Visible(expected));
  QCOMPARE(pane_->selectionStart(), 0);
  CheckConsistent(*pane_, "after appendText");
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(text));
  CheckConsistent(*pane_, "after undo");
}

// A big text into an empty pane takes the fast way of setText: the same text
// and counts, one change.
void PaneTest::appendBigTextToEmptyPane() {
  Text big;
  while (big.size() < (std::size_t{1} << 20)) big += u"line \u00E9\r with a lone CR\r\n";
  big += u"end";
  pane_->setText(u"");
  QSignalSpy changes(pane_.get(), &Pane::textChanged);
  pane_->appendText(big);
  QCOMPARE(changes.count(), 1);
  QVERIFY(pane_->text() == big);
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(big.size()));
  QCOMPARE(pane_->lineCount(), CountLines(big));
  pane_->appendText(u"\r\nmore");
  QCOMPARE(pane_->lineCount(), CountLines(big) + 1);
}

void PaneTest::appendUtf8_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<std::string>("utf8");
  std::string big;
  for (int i = 0; big.size() < (std::size_t{1} << 20) + 100; ++i) {
    big +=
        "line " + std::to_string(i) + (i % 3 ? " caf\xC3\xA9\n lone LF\r\n" : " \xF0\x9F\x98\x80 CR\r mark\r\n");
  }
  // More than a megabyte of bytes, fewer than a million units.
  std::string wide;
  while (wide.size() < (std::size_t{1} << 20) + 10) wide += "\xE2\x82\xAC\xE2\x82\xAC\r\n";
  QTest::newRow("small into empty") << QString() << std::string("a\nb\r\n");
  QTest::newRow("small after text") << QString("x\r") << std::string("\nb\r\n");
  QTest::newRow("big into empty") << QString() << big;
  QTest::newRow("big ending in a lone CR") << QString() << big + "end\r";
  QTest::newRow("big after text") << QString("x") << big;
  QTest::newRow("big with a noncharacter") << QString() << big + "\xEF\xBF\xBF\r\n";
  QTest::newRow("many bytes, fewer units") << QString() << wide;
}

// The same pane as appending the decoded text: text, counts, stored form,
// visible lines, and the one change it makes.
void PaneTest::appendUtf8() {
  QFETCH(QString, before);
  QFETCH(std::string, utf8);
  const Text text = *TryDecodeUtf8(utf8);
  Pane expected;
  expected.setText(ToText(before));
  expected.appendText(text);
  pane_->setText(ToText(before));
  QSignalSpy changes(pane_.get(), &Pane::textChanged);
  pane_->appendUtf8(utf8);
  QCOMPARE(changes.count(), 1);
  QVERIFY(pane_->text() == expected.text());
  QVERIFY(StoredBytes(*pane_) == StoredBytes(expected));
  CheckConsistent(*pane_, "after appendUtf8");
  // A small append stays one undoable edit; a big text into an empty pane starts the history.
  EditorOf(*pane_)->undo();
  EditorOf(expected)->undo();
  QVERIFY(pane_->text() == expected.text());
}

// Keys and replacements anywhere, the replacements against a model of the text:
// the pane's text is always the model, and undoing everything gives back the
// text that was set.
void PaneTest::randomEditsKeepTheModel() {
  const Text pieces[] = {u"a", u"\r", u"\n", u"\r\n", u"\u00E9", u"\U0001F600", u"xy", u""};
  const char* const keys[] = {"<BS>", "<DEL>", "<ENTER>", "k", "<PASTE>", "<UNDO>", "<REDO>", "<CUT>"};
  QApplication::clipboard()->setText(Q(u"p\rq\n"));
  RandomEdits(u"start\r\nwith\rlone\nmarks", pieces, keys, 3000, 5);
}

// `steps` random keys and replacements of a random selection of
// `start_text`, the replacements against a model of the text: the pane's
// text is always the model, and undoing every edit gives `start_text` back.
void PaneTest::RandomEdits(const Text& start_text, std::span<const Text> pieces, std::span<const char* const> keys,
                           int steps, unsigned seed) {
  std::mt19937 rng(seed);
  Text model = start_text;
  pane_->setText(model);
  int edits = 0;
  for (int step = 0; step < steps; ++step) {
    const auto size = static_cast<std::int64_t>(model.size());
    std::int64_t start = static_cast<std::int64_t>(rng() % (size + 1));
    std::int64_t length = static_cast<std::int64_t>(rng() % 4);
    pane_->setSelection(start, length);
    if (rng() % 3 != 0) {
      Press(pane_->editorWidget(), keys[rng() % keys.size()]);
      model = pane_->text();  // keys follow the editor's own rules
      CheckConsistent(*pane_, qPrintable(QString("after a key at step %1").arg(step)));
    } else {
      Text insert;
      for (int k = static_cast<int>(rng() % 3); k > 0; --k) insert += pieces[rng() % pieces.size()];
      start = pane_->selectionStart();
      length = pane_->selectionLength();
      model = model.substr(0, start) + insert + model.substr(start + length);
      pane_->replaceSelection(insert);
      QVERIFY2(pane_->text() == model, qPrintable(QString("step %1 (%4, %5, %6): %2 != %3")
                                                      .arg(step)
                                                      .arg(Visible(pane_->text()), Visible(model))
                                                      .arg(start)
                                                      .arg(length)
                                                      .arg(Visible(insert))));
      CheckConsistent(*pane_, qPrintable(QString("after a replacement at step %1").arg(step)));
    }
    ++edits;
  }
  for (int i = 0; i < edits; ++i) Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(start_text));
  CheckConsistent(*pane_, "after undoing everything");
}

// ---- a very long line, shown in rows

namespace {

// One line of about `units` units with every kind of character the stored
// form knows inside it (lone CRs and LFs unless a file is to hold it, which
// opens them as line breaks), and a line break at the end.
Text LongLine(std::size_t units, bool lone_marks = true) {
  const Text words[] = {u"alpha ", u"caf\u00E9 ", u"\U0001F600 ", u"\u4E2D\u6587 ", u"a\rb ", u"c\nd "};
  Text line;
  for (std::size_t i = 0; line.size() < units; ++i) line += words[i % (lone_marks ? 6 : 4)];
  return line + u"\r\nend";
}

std::string FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

// A line of 300 KB is shown in rows; whatever reads the text gets it exactly.
void PaneTest::longLineReadsBackExactly() {
  const Text text = LongLine(300'000);
  pane_->setText(text);
  PaneEditor* editor = EditorOf(*pane_);
  QVERIFY(editor->softBreaks().size() > 100);
  QVERIFY(editor->sci(B::SCI_GETLINECOUNT) > 100);
  QVERIFY(pane_->text() == text);
  QVERIFY(pane_->storedBytes() == ToStored(text));
  QCOMPARE(pane_->length(), static_cast<std::int64_t>(text.size()));
  QCOMPARE(pane_->lineCount(), CountLines(text));
  CheckConsistent(*pane_, "set");
  // Read in pieces, as the find form reads.
  const auto pieces = pane_->pieces(0);
  Text read;
  for (std::int64_t at = 0; at < pieces->Size();) {
    const TextPiece piece = pieces->Read(at, std::min(pieces->Size(), at + 7777));
    read += piece.units.substr(static_cast<std::size_t>(at - piece.start));
    at = piece.start + static_cast<std::int64_t>(piece.units.size());
  }
  QVERIFY(read == text);
  // Selections anywhere, at the rows' edges too.
  std::mt19937 rng(3);
  for (int i = 0; i < 200; ++i) {
    const std::int64_t start = rng() % (text.size() + 1);
    const std::int64_t length = std::min<std::int64_t>(rng() % 5000, text.size() - start);
    pane_->setSelection(start, length);
    std::int64_t want = start;
    if (want > 0 && want < static_cast<std::int64_t>(text.size()) && IsHighSurrogate(text[want - 1])) --want;
    QCOMPARE(pane_->selectionStart(), want);
    const Text selected = pane_->selectedText();
    QVERIFY(selected == TextView(text).substr(static_cast<std::size_t>(want), selected.size()));
    QVERIFY(std::abs(static_cast<std::int64_t>(selected.size()) - (start + length - want)) <= 1);
    QCOMPARE(pane_->selectionLength(), static_cast<std::int64_t>(selected.size()));
  }
  // Copy: the exact text for the panes, the text for other programs.
  QTest::keyClick(pane_->editorWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane_->editorWidget(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QVERIFY(ToText(QString::fromUtf8(data->data(PaneEditor::kExactTextMimeType))) == text);
  QVERIFY(ToText(data->text()) == WithLineEnds(text, PlatformLineEnd()));
  // Save writes what the text writes.
  QTemporaryDir dir;
  QVERIFY(WriteStoredTextFile(pane_->storedBytes(), dir.filePath("stored")).ok);
  QVERIFY(WriteTextFile(text, dir.filePath("text")).ok);
  QVERIFY(FileBytes(dir.filePath("stored")) == FileBytes(dir.filePath("text")));
  QVERIFY(FileBytes(dir.filePath("text")).size() > text.size());
  // Another pane takes the bytes with their rows.
  Pane other;
  other.setTextOf(*pane_);
  QVERIFY(other.text() == text);
  QVERIFY(EditorOf(other)->softBreaks() == editor->softBreaks());
  CheckConsistent(other, "copied from a pane");
}

// Set, appended, appended as UTF-8, opened from a file, pasted: the rows
// come with the text each time, and the text stays as it is.
void PaneTest::longLineComesInEveryWay() {
  const Text text = LongLine(300'000);
  const Text file_text = LongLine(300'000, false) + u"\r\n";  // Save adds none
  QTemporaryDir dir;
  QVERIFY(WriteTextFile(file_text, dir.filePath("long.txt")).ok);
  const std::function<void(Pane&)> ways[] = {
      [&](Pane& pane) { pane.appendText(text); },
      [&](Pane& pane) { pane.appendUtf8(EncodeUtf8(text)); },
      [&](Pane& pane) {
        QString reason;
        QVERIFY(AppendTextFile(dir.filePath("long.txt"), pane, &reason));
      },
      [&](Pane& pane) {
        pane.setText(u"[]");
        pane.setSelection(1, 0);
        PutPaneCopy(Q(text));
        QTest::keyClick(pane.editorWidget(), Qt::Key_V, Qt::ControlModifier);
      },
      [&](Pane& pane) {  // the context menu's Paste
        pane.setText(u"[]");
        pane.setSelection(1, 0);
        PutPaneCopy(Q(text));
        EditorOf(pane)->paste();
      },
  };
  int way = 0;
  for (const auto& put : ways) {
    const QByteArray label = "way " + QByteArray::number(way++);
    Pane pane;
    pane.show();
    put(pane);
    const Text want = way == 3 ? file_text : way >= 4 ? u"[" + text + u"]" : text;
    QVERIFY2(EditorOf(pane)->softBreaks().size() > 100, label);
    QVERIFY2(pane.text() == want, label);
    CheckConsistent(pane, label);
    if (way >= 4) {
      QTest::keyClick(pane.editorWidget(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(Visible(pane.text()), Visible(u"[]"));
      QVERIFY(EditorOf(pane)->softBreaks().empty());
      QTest::keyClick(pane.editorWidget(), Qt::Key_Y, Qt::ControlModifier);
      QVERIFY(pane.text() == want);
      CheckConsistent(pane, "paste redone");
    }
  }
}

// Keys with the caret on either side of a soft break (rows of 8 bytes here):
// each acts on the characters around it as if the break were not there, and
// undo and redo give the texts back.
void PaneTest::keysAtARowEdge_data() {
  QTest::addColumn<int>("position");  // bytes: 8 is the end of the first row, 9 the start of the next
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("after");
  QTest::addColumn<std::int64_t>("caret");
  QTest::addColumn<std::int64_t>("selected");
  const QString text = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto without = [&](int at) { return QString(text).remove(at, 1); };
  auto with = [&](int at, const QString& s) { return QString(text).insert(at, s); };
  QTest::newRow("backspace at the start of a row")
      << 9 << "<BS>" << without(7) << std::int64_t{7} << std::int64_t{0};
  QTest::newRow("backspace at the end of a row")
      << 8 << "<BS>" << without(7) << std::int64_t{7} << std::int64_t{0};
  QTest::newRow("delete at the end of a row") << 8 << "<DEL>" << without(8) << std::int64_t{8} << std::int64_t{0};
  QTest::newRow("delete at the start of a row")
      << 9 << "<DEL>" << without(8) << std::int64_t{8} << std::int64_t{0};
  QTest::newRow("left at the start of a row") << 9 << "<LEFT>" << text << std::int64_t{7} << std::int64_t{0};
  QTest::newRow("right at the end of a row") << 8 << "<RIGHT>" << text << std::int64_t{9} << std::int64_t{0};
  QTest::newRow("shift right at the end of a row")
      << 8 << "<SELRIGHT>" << text << std::int64_t{8} << std::int64_t{1};
  QTest::newRow("shift left at the start of a row")
      << 9 << "<SELLEFT>" << text << std::int64_t{7} << std::int64_t{1};
  QTest::newRow("end goes to the end of the row") << 2 << "<END>" << text << std::int64_t{8} << std::int64_t{0};
  QTest::newRow("home goes to the start of the row")
      << 12 << "<HOME>" << text << std::int64_t{8} << std::int64_t{0};
  QTest::newRow("typing at the end of a row") << 8 << "XY" << with(8, "XY") << std::int64_t{10} << std::int64_t{0};
  QTest::newRow("typing at the start of a row")
      << 9 << "XY" << with(8, "XY") << std::int64_t{10} << std::int64_t{0};
  QTest::newRow("enter at the end of a row")
      << 8 << "<ENTER>" << with(8, "\r\n") << std::int64_t{10} << std::int64_t{0};
  QTest::newRow("enter at the start of a row")
      << 9 << "<ENTER>" << with(8, "\r\n") << std::int64_t{10} << std::int64_t{0};
  QTest::newRow("paste with lone marks at the end of a row")
      << 8 << "<PASTE>" << with(8, "\rq\n") << std::int64_t{11} << std::int64_t{0};
  QTest::newRow("paste with lone marks at the start of a row")
      << 9 << "<PASTE>" << with(8, "\rq\n") << std::int64_t{11} << std::int64_t{0};
}

void PaneTest::keysAtARowEdge() {
  QFETCH(int, position);
  QFETCH(QString, keys);
  QFETCH(QString, after);
  QFETCH(std::int64_t, caret);
  QFETCH(std::int64_t, selected);
  PaneEditor::setSoftRows({16, 8});
  const Text text = u"abcdefghijklmnopqrstuvwxyz0123456789";
  pane_->setText(text);
  PaneEditor* editor = EditorOf(*pane_);
  QCOMPARE(editor->softBreaks(), (std::vector<std::int64_t>{8, 17, 26}));
  PutPaneCopy(Q(u"\rq\n"));
  editor->sci(B::SCI_GOTOPOS, position);
  if (position == 8 || position == 9)
    QCOMPARE(pane_->selectionStart(), std::int64_t{8});  // both sides of the break: 8 characters before
  if (keys == "<SELLEFT>") QTest::keyClick(pane_->editorWidget(), Qt::Key_Left, Qt::ShiftModifier);
  else if (keys == "<HOME>") QTest::keyClick(pane_->editorWidget(), Qt::Key_Home);
  else Press(pane_->editorWidget(), keys);
  QCOMPARE(Visible(pane_->text()), Visible(after));
  const std::int64_t start = pane_->selectionStart();
  QCOMPARE(start, caret);
  QCOMPARE(pane_->selectionLength(), selected);
  if (selected > 0) QVERIFY(pane_->selectedText() == ToText(after.mid(static_cast<qsizetype>(start), 1)));
  CheckConsistent(*pane_, "after the keys");
  if (after == Q(text)) return;
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(text));
  CheckConsistent(*pane_, "undone");
  Press(pane_->editorWidget(), "<REDO>");
  QCOMPARE(Visible(pane_->text()), Visible(after));
  CheckConsistent(*pane_, "redone");
}

// Right and Left walk the text one character a key, rows or not: no key is
// lost on a soft break.
void PaneTest::arrowsStepOverEveryRowEdge() {
  PaneEditor::setSoftRows({16, 8});
  const Text text = LongLine(200);
  pane_->setText(text);
  QVERIFY(EditorOf(*pane_)->softBreaks().size() > 10);
  const auto n = static_cast<std::int64_t>(text.size());
  std::int64_t at = 0;
  while (at < n) {
    QTest::keyClick(pane_->editorWidget(), Qt::Key_Right);
    const std::int64_t next = pane_->selectionStart();
    QCOMPARE(next, at + (IsHighSurrogate(text[at]) ? 2 : text[at] == u'\r' && text[at + 1] == u'\n' ? 2 : 1));
    at = next;
  }
  while (at > 0) {
    QTest::keyClick(pane_->editorWidget(), Qt::Key_Left);
    const std::int64_t next = pane_->selectionStart();
    QCOMPARE(next, at - (IsLowSurrogate(text[at - 1])                     ? 2
                         : text[at - 1] == u'\n' && text[at - 2] == u'\r' ? 2
                                                                          : 1));
    at = next;
  }
}

// The random edits again, on lines cut into rows of a few bytes.
void PaneTest::randomEditsOnRows() {
  PaneEditor::setSoftRows({12, 5});
  const Text pieces[] = {u"a", u"\r", u"\n", u"\r\n", u"\u00E9", u"\U0001F600", u"xyzuvw", u""};
  const char* const keys[] = {"<BS>",   "<DEL>",  "<ENTER>", "k",      "<PASTE>",
                              "<UNDO>", "<REDO>", "<CUT>",   "<LEFT>", "<RIGHT>"};
  const Text start_text = u"a long first line of words\r\nand\ra\nsecond one, also long enough for rows";
  pane_->setText(start_text);
  QVERIFY(!EditorOf(*pane_)->softBreaks().empty());
  QApplication::clipboard()->setText(Q(u"p\rq\n and a pasted line long enough for rows"));
  RandomEdits(start_text, pieces, keys, 1500, 9);
}

void PaneTest::positionsFollowRandomEdits_data() {
  QTest::addColumn<qint64>("block");
  QTest::addColumn<int>("steps");
  QTest::addColumn<int>("samples");  // 0: every place
  QTest::addColumn<int>("lines");
  QTest::newRow("checkpoints every few bytes") << qint64{8} << 700 << 0 << 3;
  QTest::newRow("checkpoints every 16 KB") << qint64{PositionIndex::kBlock} << 40 << 30 << 10000;
}

// Edits of every kind (keys, replacements with CR LF pairs, lone CRs and LFs
// and surrogate pairs, cuts and pastes, undo and redo) near and far from
// the checkpoints, on rows of soft breaks too: each conversion stays the
// plain count from the start. The editor's own UTF-16 line index is never made.
void PaneTest::positionsFollowRandomEdits() {
  QFETCH(qint64, block);
  QFETCH(int, steps);
  QFETCH(int, samples);
  QFETCH(int, lines);
  PaneEditor::setPositionBlock(block);
  if (block < 64) PaneEditor::setSoftRows({12, 5});
  const Text pieces[] = {u"a", u"\r", u"\n", u"\r\n", u"\u00E9", u"\U0001F600", u"xyzuvw", u""};
  const char* keys[] = {"<BS>",    "<DEL>",  "<ENTER>", "k",     "\u00E9",
                        "<PASTE>", "<UNDO>", "<REDO>",  "<CUT>", "<RIGHT>"};
  std::mt19937 rng(17);
  Text start_text = LongLine(block < 64 ? 40 : 40000);
  for (int i = 0; i < lines; ++i) start_text += i % 7 == 3 ? u"\r\n\r\r\n\n" : u"\r\nq\u00E9\U0001F600 line\r";
  pane_->setText(start_text);
  PaneEditor* editor = EditorOf(*pane_);
  QVERIFY(!editor->softBreaks().empty());
  QApplication::clipboard()->setText(Q(u"p\rq\n and a \U0001F600 pasted line long enough for rows"));
  CheckPositions(editor, rng, static_cast<std::size_t>(samples), "the text set");
  if (QTest::currentTestFailed()) return;
  QVERIFY(editor->positionIndex().Checkpoints().size() > 4);
  int edits = 0;
  for (int step = 0; step < steps; ++step) {
    const std::int64_t size = pane_->length();
    // Half the edits land right around a checkpoint.
    std::int64_t start = static_cast<std::int64_t>(rng() % (size + 1));
    const std::vector<PositionIndex::Checkpoint>& near = editor->positionIndex().Checkpoints();
    if (!near.empty() && rng() % 2 == 0)
      start = std::clamp<std::int64_t>(near[rng() % near.size()].units + static_cast<int>(rng() % 7) - 3, 0, size);
    pane_->setSelection(start, static_cast<std::int64_t>(rng() % 4));
    if (rng() % 3 != 0) {
      Press(pane_->editorWidget(), QString::fromUtf8(keys[rng() % 10]));
    } else {
      Text insert;
      for (int k = static_cast<int>(rng() % 3); k > 0; --k) insert += pieces[rng() % 8];
      pane_->replaceSelection(insert);
    }
    ++edits;
    CheckPositions(editor, rng, static_cast<std::size_t>(samples), "step " + QByteArray::number(step));
    if (QTest::currentTestFailed()) return;
  }
  for (int i = 0; i < edits; ++i) Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(start_text));
  CheckPositions(editor, rng, static_cast<std::size_t>(samples), "after undoing everything");
  if (QTest::currentTestFailed()) return;
  CheckConsistent(*pane_, "after undoing everything");
  QCOMPARE(editor->sci(B::SCI_GETLINECHARACTERINDEX), static_cast<std::intptr_t>(B::SC_LINECHARACTERINDEX_NONE));
}

void PaneTest::documentComesWithItsCheckpoints_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("stored");  // filled from the stored bytes (LoadStored)
  QTest::addColumn<qint64>("block");
  std::mt19937 rng(5);
  const char16_t* const pieces[] = {u"a",  u"xyz", u"\u00E9",       u"\u4E2D",   u"\U0001F600", u"\r\n",
                                    u"\r", u"\n",  u"\r\n\r\n\r\n", u"\r\r\n\n", u"\n\r",       u"words "};
  for (const int size : {40, 3000}) {
    Text random;
    while (random.size() < static_cast<std::size_t>(size)) random += pieces[rng() % std::size(pieces)];
    for (const qint64 block : {qint64{1}, qint64{7}, qint64{64}}) {
      if (block * 2 > size) continue;  // a text of one block has no checkpoint
      QTest::addRow("%d units, blocks of %lld, from the text", size, block) << Q(random) << false << block;
      QTest::addRow("%d units, blocks of %lld, from the stored bytes", size, block) << Q(random) << true << block;
    }
  }
  // A long line in rows: soft breaks among the checkpoints.
  QTest::newRow("rows of a long line") << Q(LongLine(400) + u"\r\nq\U0001F600\r\n") << false << qint64{5};
  QTest::newRow("rows of a long line, stored") << Q(LongLine(400) + u"\r\nq\U0001F600\r\n") << true << qint64{5};
}

// A document filled on another thread comes with the checkpoints of its
// whole text, made as it was filled: the first position asked for walks no
// further than one block, and every answer, before and after edits near
// the checkpoints, is the plain count from the start.
void PaneTest::documentComesWithItsCheckpoints() {
  QFETCH(QString, text);
  QFETCH(bool, stored);
  QFETCH(qint64, block);
  PaneEditor::setPositionBlock(block);
  PaneEditor::setSoftRows({12, 5});
  const Text t = ToText(text);
  std::shared_ptr<PaneDocument> document = pane_->makeDocument();
  std::thread([&] {
    if (stored) {
      document->LoadStored(ToStored(t));
    } else {
      document->Load(t);
    }
  }).join();
  pane_->setDocument(*document);
  PaneEditor* editor = EditorOf(*pane_);
  QCOMPARE(Visible(pane_->text()), Visible(t));
  const std::vector<PositionIndex::Checkpoint>& made = editor->positionIndex().Checkpoints();
  QVERIFY(!made.empty());
  QVERIFY2(made.back().position > editor->byteLength() - 4 * block - 16, "checkpoints up to the end");
  std::mt19937 rng(static_cast<unsigned>(block));
  CheckPositions(editor, rng, 0, "shown");
  if (QTest::currentTestFailed()) return;
  const Text inserts[] = {u"k", u"\r", u"\n", u"\r\n", u"\U0001F600", u""};
  for (int step = 0; step < 12; ++step) {
    const std::vector<PositionIndex::Checkpoint>& near = editor->positionIndex().Checkpoints();
    const std::int64_t size = pane_->length();
    std::int64_t start = static_cast<std::int64_t>(rng() % (size + 1));
    if (!near.empty())
      start = std::clamp<std::int64_t>(near[rng() % near.size()].units + static_cast<int>(rng() % 5) - 2, 0, size);
    pane_->setSelection(start, static_cast<std::int64_t>(rng() % 3));
    pane_->replaceSelection(inserts[rng() % std::size(inserts)]);
    CheckPositions(editor, rng, 0, "edit " + QByteArray::number(step));
    if (QTest::currentTestFailed()) return;
  }
  CheckConsistent(*pane_, "after the edits");
}

// The editor's buffer gap may be left inside a character (a read of a
// range that starts there moves it there): positions read across it still
// count whole characters.
void PaneTest::positionsWithTheGapInsideACharacter() {
  pane_->setText(u"a\U0001F600b\u00E9\r\n\U0001F600c");
  PaneEditor* editor = EditorOf(*pane_);
  pane_->setSelection(5, 0);  // after the first line's letters
  pane_->replaceSelection(u"x");
  // Known without a read of the editor's bytes, which would move the gap.
  const std::string bytes = ToStored(u"a\U0001F600b\u00E9x\r\n\U0001F600c");
  const std::intptr_t gap = editor->sci(B::SCI_GETGAPPOSITION);
  QVERIFY(gap > 3);
  (void)editor->sci(B::SCI_GETRANGEPOINTER, 2, gap);  // the gap goes to 2, inside U+1F600
  QCOMPARE(editor->sci(B::SCI_GETGAPPOSITION), std::intptr_t{2});
  for (std::size_t p = 0; p <= bytes.size(); ++p) {
    if (p < bytes.size() && (static_cast<unsigned char>(bytes[p]) & 0xC0) == 0x80) continue;
    const std::int64_t units = CountStored(std::string_view(bytes).substr(0, p)).units;
    QCOMPARE(editor->unitsBefore(static_cast<std::int64_t>(p)), units);
    QCOMPARE(editor->positionOfUnits(units), static_cast<std::int64_t>(p));
  }
}

// The document a new text replaces goes on a thread of its own when
// nothing else holds it, and never while the history still may show it.
void PaneTest::aDocumentNothingHoldsIsLetGoOfApart() {
  const Text first = u"first\r\ntext \U0001F600";
  const Text second = u"second\rtext";
  const Text third = u"third\n\u00E9";
  auto let_go = [] {
    PaneEditor::waitForDocumentsLetGo();
    return PaneEditor::documentsLetGoApart();
  };
  pane_->setText(first);
  int gone = let_go();
  pane_->setText(second);
  QCOMPARE(let_go(), gone + 1);
  std::shared_ptr<PaneDocument> document = pane_->makeDocument();
  document->Load(third);
  pane_->setDocument(*document);
  QCOMPARE(let_go(), gone + 2);
  QCOMPARE(Visible(pane_->text()), Visible(third));
  CheckConsistent(*pane_, "without a history");

  UndoHistory history;
  pane_->setUndoHistory(&history);
  gone = let_go();
  pane_->setText(first);
  document = pane_->makeDocument();
  document->Load(second);
  pane_->setDocument(*document);
  QCOMPARE(let_go(), gone);  // both held by the history
  pane_->undo();
  QCOMPARE(Visible(pane_->text()), Visible(first));
  pane_->undo();
  QCOMPARE(Visible(pane_->text()), Visible(third));
  pane_->redo();
  pane_->redo();
  QCOMPARE(Visible(pane_->text()), Visible(second));
  CheckConsistent(*pane_, "redone");
  QCOMPARE(let_go(), gone);
  history.setLimit(0);  // the two steps go
  QCOMPARE(let_go(), gone + 2);
  QCOMPARE(Visible(pane_->text()), Visible(second));
  QVERIFY(!pane_->canUndo());
  pane_->setUndoHistory(nullptr);
}

// The history holds a document with its rows: undone and redone, whole-text
// steps and edits give the texts and positions back exactly.
void PaneTest::rowsComeBackWithUndo() {
  PaneEditor::setSoftRows({16, 8});
  UndoHistory history;
  pane_->setUndoHistory(&history);
  const Text first = LongLine(120);
  const Text second = u"short\r\n";
  pane_->setText(first);
  const std::vector<std::int64_t> rows = EditorOf(*pane_)->softBreaks();
  QVERIFY(rows.size() > 5);
  pane_->setSelection(40, 0);
  Press(pane_->editorWidget(), "k");
  const Text edited = pane_->text();
  pane_->setText(second);
  QVERIFY(EditorOf(*pane_)->softBreaks().empty());
  pane_->undo();
  QCOMPARE(Visible(pane_->text()), Visible(edited));
  CheckConsistent(*pane_, "the whole text undone");
  pane_->undo();
  QCOMPARE(Visible(pane_->text()), Visible(first));
  QVERIFY(EditorOf(*pane_)->softBreaks() == rows);
  CheckConsistent(*pane_, "the edit undone");
  pane_->redo();
  pane_->redo();
  QCOMPARE(Visible(pane_->text()), Visible(second));
  CheckConsistent(*pane_, "redone");
  pane_->undo();
  QCOMPARE(Visible(pane_->text()), Visible(edited));
  pane_->setSelection(41, 3);
  QCOMPARE(pane_->selectedText(), TextView(edited).substr(41, 3));
  CheckConsistent(*pane_, "undone again");
  pane_->setUndoHistory(nullptr);
}

namespace {

// A point in the viewport at the left edge of the character at byte `position`.
QPoint PointAt(PaneEditor* editor, std::int64_t position) {
  editor->sci(B::SCI_SCROLLRANGE, position, position);
  const auto x = static_cast<int>(editor->sci(B::SCI_POINTXFROMPOSITION, 0, position));
  const auto y = static_cast<int>(editor->sci(B::SCI_POINTYFROMPOSITION, 0, position) +
                                  editor->sci(B::SCI_TEXTHEIGHT, 0) / 2);
  return {x, y};
}

// Text dragged from another program (plain text) or from the other pane
// (the panes' exact text too), dropped at byte `position`.
void DropAt(PaneEditor* editor, const Text& text, bool exact, std::int64_t position) {
  QMimeData data;
  data.setText(Q(text));
  if (exact) data.setData(PaneEditor::kExactTextMimeType, Q(text).toUtf8());
  const QPoint point = PointAt(editor, position);
  QWidget* viewport = editor->viewport();
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
}

// The X11 selection pasted by a middle click at byte `position`: the real
// click where the platform has that selection, the editor's handler of the
// click where it has none (offscreen).
void MiddleClickAt(PaneEditor* editor, const Text& text, std::int64_t position) {
  const QPoint point = PointAt(editor, position);
  QClipboard* clipboard = QApplication::clipboard();
  if (clipboard->supportsSelection()) {
    clipboard->setText(Q(text), QClipboard::Selection);
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton, Qt::NoModifier, point);
    return;
  }
  QMimeData data;
  data.setText(Q(text));
  QVERIFY(editor->pasteSelectionInRows(&data, point));
}

// Every row of the editor within `threshold` bytes, and the soft breaks in
// them counted as nothing: the whole check after an edit.
void CheckRows(Pane& pane, std::size_t threshold, const QByteArray& label) {
  PaneEditor* editor = EditorOf(pane);
  QVERIFY2(!HasRowLongerThan(editor->storedBytes(0, editor->byteLength()), threshold), label + ": a row too long");
  CheckConsistent(pane, label);
  if (QTest::currentTestFailed()) return;
  std::mt19937 rng(5);
  CheckPositions(editor, rng, editor->byteLength() < 5000 ? 0 : 300, label);
}

// Copy of the whole text: the exact text for the panes, the text for other
// programs, neither with a soft break.
void CheckCopy(Pane& pane, const Text& text) {
  QTest::keyClick(pane.editorWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(pane.editorWidget(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QVERIFY(ToText(QString::fromUtf8(data->data(PaneEditor::kExactTextMimeType))) == text);
  QVERIFY(ToText(data->text()) == WithLineEnds(text, PlatformLineEnd()));
}

}  // namespace

void PaneTest::longLineDroppedOrMiddleClickedComesInRows_data() {
  QTest::addColumn<int>("way");
  QTest::newRow("dropped from another program") << 0;
  QTest::newRow("dropped from the other pane") << 1;
  QTest::newRow("pasted with the middle button") << 2;
}

// A long line dropped or pasted with the mouse comes in rows, as a paste by
// the keyboard does: the text exactly, one undo takes it all out, and the
// drop leaves it selected as the editor selects a drop.
void PaneTest::longLineDroppedOrMiddleClickedComesInRows() {
  QFETCH(int, way);
  const Text line = LongLine(100'000);
  const Text before = u"[]\r\nbelow";
  const Text after = u"[" + line + u"]\r\nbelow";
  pane_->setText(before);
  PaneEditor* editor = EditorOf(*pane_);
  if (way < 2) DropAt(editor, line, way == 1, 1);
  else MiddleClickAt(editor, line, 1);
  QCOMPARE(pane_->text().size(), after.size());
  QVERIFY(pane_->text() == after);
  QVERIFY(editor->softBreaks().size() > 100);
  CheckRows(*pane_, PaneEditor::softRows().threshold, "in");
  const auto units = static_cast<std::int64_t>(line.size());
  QCOMPARE(pane_->selectionStart(), way < 2 ? 1 : 1 + units);
  QCOMPARE(pane_->selectionLength(), way < 2 ? units : 0);
  if (way < 2) QVERIFY(pane_->selectedText() == line);
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(before));
  QVERIFY(editor->softBreaks().empty());
  CheckConsistent(*pane_, "undone");
  Press(pane_->editorWidget(), "<REDO>");
  QVERIFY(pane_->text() == after);
  CheckRows(*pane_, PaneEditor::softRows().threshold, "redone");
  CheckCopy(*pane_, after);
}

void PaneTest::editThatMakesARowLongCutsIt_data() {
  QTest::addColumn<int>("threshold");  // 0: the rows every pane has
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("selected");
  QTest::addColumn<QString>("edit");  // keys, or <REPLACE>, <APPEND>, <DROP> with their text
  QTest::addColumn<QString>("after");
  QTest::addColumn<int>("caret");  // and the selection after it
  QTest::addColumn<int>("length");
  // Rows cut every 16 bytes; a row of 70 bytes (65 units) for 70 at most.
  const QString row = QString("ab\u00E9cd\rfg\nhi").repeated(5) + "0123456789";
  const QString half = QString("abcdefghij").repeated(4);  // 40 bytes, for 64 at most
  const QString two = half + "\r\n" + half;
  const QString pasted = "0123456789012345678901234567890";
  QTest::newRow("typing at the end") << 70 << row << 65 << 0 << "X" << row + "X" << 66 << 0;
  QTest::newRow("typing in the middle")
      << 70 << row << 30 << 0 << "X" << row.left(30) + "X" + row.mid(30) << 31 << 0;
  QTest::newRow("typing over a selection")
      << 70 << row << 10 << 1 << "\u00E9" << row.left(10) + "\u00E9" + row.mid(11) << 11 << 0;
  QTest::newRow("delete joins two lines") << 64 << two << 40 << 0 << "<DEL>" << half + half << 40 << 0;
  QTest::newRow("backspace joins two lines") << 64 << two << 42 << 0 << "<BS>" << half + half << 40 << 0;
  QTest::newRow("cut joins two lines") << 64 << two << 38 << 6 << "<CUT>" << half.left(38) + half.mid(2) << 38
                                       << 0;
  QTest::newRow("paste of a short text")
      << 64 << two << 20 << 0 << "<PASTE>" << half.left(20) + pasted + half.mid(20) + "\r\n" + half << 51 << 0;
  QTest::newRow("paste that joins a short row")
      << 64 << "abcdefgh\r\nend" << 8 << 0 << "<PASTE:" + pasted + pasted + ">"
      << "abcdefgh" + pasted + pasted + "\r\nend" << 70 << 0;
  QTest::newRow("input method") << 70 << row << 65 << 0 << "<IME>\u4E2D\u6587\u4E2D" << row + "\u4E2D\u6587\u4E2D"
                                << 68 << 0;
  QTest::newRow("replaced by the pane")
      << 64 << two << 40 << 2 << "<REPLACE>" + pasted << half + pasted + half << 71 << 0;
  QTest::newRow("appended by the pane") << 64 << two << 3 << 1 << "<APPEND>" + pasted << two + pasted << 3 << 1;
  QTest::newRow("dropped short text") << 64 << two << 10 << 0 << "<DROP>" + pasted
                                      << half.left(10) + pasted + half.mid(10) + "\r\n" + half << 10 << 31;
  const QString wide = QString("alpha beta ").repeated(1489) + "gamm";  // 16 384 bytes with its CR
  QTest::newRow("typing past 16 KB") << 0 << wide + "\r\nend" << 16383 << 0 << "x" << wide + "x\r\nend" << 16384
                                     << 0;
}

// An edit that leaves a row longer than the threshold cuts it into rows
// again: the text is what the edit makes, the selection keeps its place in
// it, one undo gives back the text before the edit (and its rows) and one
// redo the text after it.
void PaneTest::editThatMakesARowLongCutsIt() {
  QFETCH(int, threshold);
  QFETCH(QString, text);
  QFETCH(int, start);
  QFETCH(int, selected);
  QFETCH(QString, edit);
  QFETCH(QString, after);
  QFETCH(int, caret);
  QFETCH(int, length);
  if (threshold > 0) PaneEditor::setSoftRows({static_cast<std::size_t>(threshold), 16});
  const std::size_t bound = PaneEditor::softRows().threshold;
  pane_->setText(ToText(text));
  PaneEditor* editor = EditorOf(*pane_);
  QVERIFY(editor->softBreaks().empty());
  pane_->setSelection(start, selected);
  QApplication::clipboard()->setText("0123456789012345678901234567890");  // the paste's
  if (edit.startsWith("<REPLACE>")) pane_->replaceSelection(ToText(edit.mid(9)));
  else if (edit.startsWith("<APPEND>")) pane_->appendText(ToText(edit.mid(8)));
  else if (edit.startsWith("<DROP>")) DropAt(editor, ToText(edit.mid(6)), false, editor->positionOfUnits(start));
  else if (edit.startsWith("<PASTE:")) {
    QApplication::clipboard()->setText(edit.mid(7, edit.size() - 8));
    Press(pane_->editorWidget(), "<PASTE>");
  } else Press(pane_->editorWidget(), edit);
  QCOMPARE(Visible(pane_->text()), Visible(after));
  QVERIFY(!editor->softBreaks().empty());
  CheckRows(*pane_, bound, "edited");
  QCOMPARE(pane_->selectionStart(), std::int64_t{caret});
  QCOMPARE(pane_->selectionLength(), std::int64_t{length});
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(text));
  QVERIFY(editor->softBreaks().empty());
  CheckConsistent(*pane_, "undone");
  Press(pane_->editorWidget(), "<REDO>");
  QCOMPARE(Visible(pane_->text()), Visible(after));
  CheckRows(*pane_, bound, "redone");
  CheckCopy(*pane_, ToText(after));
}

// Key after key into one row: it stays in rows all along, and undo walks
// back through the texts typed, each step changing the text, to the text
// that was set; redo walks forward to the end again.
void PaneTest::manyKeysIntoOneRowKeepItInRows() {
  PaneEditor::setSoftRows({48, 12});
  const Text start = u"a row of forty bytes and a bit\r\nnext line";
  pane_->setText(start);
  PaneEditor* editor = EditorOf(*pane_);
  pane_->setSelection(10, 0);
  std::vector<Text> texts{start};
  const char* const keys[] = {"k", "\u00E9", "<BS>", "z", "<LEFT>", "q", "\U0001F600", "<DEL>", "w"};
  for (int i = 0; i < 300; ++i) {
    Press(pane_->editorWidget(), QString::fromUtf8(keys[i % 9]));
    if (pane_->text() != texts.back()) texts.push_back(pane_->text());
    CheckRows(*pane_, 48, "key " + QByteArray::number(i));
    if (QTest::currentTestFailed()) return;
  }
  QVERIFY(editor->softBreaks().size() > 10);
  int undos = 0;
  while (pane_->canUndo()) {
    const Text was = pane_->text();
    Press(pane_->editorWidget(), "<UNDO>");
    ++undos;
    QVERIFY2(pane_->text() != was, "an undo that changes nothing");
    QVERIFY(std::find(texts.begin(), texts.end(), pane_->text()) != texts.end());
    CheckConsistent(*pane_, "undone");
    if (QTest::currentTestFailed()) return;
  }
  QCOMPARE(Visible(pane_->text()), Visible(start));
  QVERIFY(undos < static_cast<int>(texts.size()));
  for (int i = 0; i < undos; ++i) Press(pane_->editorWidget(), "<REDO>");
  QCOMPARE(Visible(pane_->text()), Visible(texts.back()));
  CheckRows(*pane_, 48, "redone");
}

// The context menu's Delete of a selection across a line break joins the
// two lines; the row they make is cut again.
void PaneTest::contextMenuDeleteCutsTheRowItJoins() {
  PaneEditor::setSoftRows({64, 16});
  const Text half = u"abcdefghijabcdefghijabcdefghijabcdefghij";
  pane_->setText(half + u"\r\n" + half);
  pane_->setSelection(38, 6);
  PaneEditor* editor = EditorOf(*pane_);
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), editor->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(editor, &event);
  QMenu* menu = nullptr;
  QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
  const QList<QAction*> actions = menu->actions();
  QVERIFY(actions.size() >= 7);
  QCOMPARE(actions[6]->text().remove('&'), QString("Delete"));
  actions[6]->trigger();
  menu->close();
  QCoreApplication::processEvents();
  QCOMPARE(Visible(pane_->text()), Visible(half.substr(0, 38) + half.substr(2)));
  CheckRows(*pane_, 64, "deleted");
  Press(pane_->editorWidget(), "<UNDO>");
  QCOMPARE(Visible(pane_->text()), Visible(half + u"\r\n" + half));
  QVERIFY(editor->softBreaks().empty());
}

// ---- the widget

void PaneTest::setSelectionScrollsToIt() {
  Text text;
  for (int i = 0; i < 3000; ++i) text += u"line\r\n";
  pane_->setText(text);
  PaneEditor* editor = EditorOf(*pane_);
  QCOMPARE(editor->sci(B::SCI_GETFIRSTVISIBLELINE), 0);
  pane_->setSelection(2500 * 6, 4);
  const std::intptr_t first = editor->sci(B::SCI_GETFIRSTVISIBLELINE);
  QVERIFY(first <= 2500 && 2500 < first + editor->sci(B::SCI_LINESONSCREEN));
}

void PaneTest::mouseReleaseReportsTheSelection() {
  pane_->setText(u"some words on a line");
  QWidget* viewport = EditorOf(*pane_)->viewport();
  Text seen;
  int releases = 0;
  connect(pane_.get(), &Pane::mouseReleased, this, [&] {
    ++releases;
    seen = pane_->selectedText();
  });
  QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(3, 5));
  QTest::mouseMove(viewport, QPoint(60, 5));
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(60, 5));
  QCOMPARE(releases, 1);
  QVERIFY(!seen.empty());
  QCOMPARE(Visible(seen), Visible(pane_->selectedText()));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(3, 5));
  QCOMPARE(releases, 2);
  QVERIFY(seen.empty());
}

void PaneTest::selectionStaysVisibleWithoutFocus() {
  pane_->setText(u"xxxxxxxxxxxxxxxx");
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  other_->show();
  other_->activateWindow();
  other_->setFocus();
  QTRY_VERIFY(!pane_->editorWidget()->hasFocus());
  const QImage unselected = EditorOf(*pane_)->viewport()->grab().toImage();
  pane_->setSelection(0, 16);
  const QImage selected = EditorOf(*pane_)->viewport()->grab().toImage();
  QCOMPARE(HighlightPixels(unselected, highlight), 0);
  QVERIFY(HighlightPixels(selected, highlight) > 100);
}

void PaneTest::longLinesDontWrapAndBothScrollBarsShow() {
  pane_->setText(Text(2000, u'w') + u"\r\nshort");
  PaneEditor* editor = EditorOf(*pane_);
  QCOMPARE(editor->sci(B::SCI_VISIBLEFROMDOCLINE, 1), 1);  // line 0 takes one display line
  QVERIFY(editor->horizontalScrollBar()->isVisible());
  QVERIFY(editor->verticalScrollBar()->isVisible());
  // No margin in front of the text.
  QVERIFY(editor->sci(B::SCI_POINTXFROMPOSITION, 0, 0) <= 2);
}

// Each blink would lay out the whole line again: on a line of megabytes the
// caret stops blinking, and blinks again when it moves to a short line.
void PaneTest::caretStaysLitOnAVeryLongLine() {
  PaneEditor* editor = EditorOf(*pane_);
  const std::intptr_t blinking = editor->sci(B::SCI_GETCARETPERIOD);
  QVERIFY(blinking > 0);
  pane_->setText(u"short\r\n" + Text(300000, u'w'));
  QTRY_COMPARE(editor->sci(B::SCI_GETCARETPERIOD), blinking);  // the caret is on "short"
  pane_->setSelection(10, 0);
  QTRY_COMPARE(editor->sci(B::SCI_GETCARETPERIOD), 0);
  QTest::keyClick(pane_->editorWidget(), Qt::Key_Up);
  QTRY_COMPARE(editor->sci(B::SCI_GETCARETPERIOD), blinking);
}

void PaneTest::ownAccessibleObject() {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pane_->editorWidget());
  QVERIFY(accessible);
  QCOMPARE(accessible->object(), pane_->editorWidget());
  QCOMPARE(accessible->role(), QAccessible::EditableText);
  // The pane's own object, not QScintilla's, which counts from the start of
  // the document on every paint; its text is read in tst_accessibility.
  QVERIFY(dynamic_cast<PaneAccessible*>(accessible) != nullptr);
  QVERIFY(accessible->textInterface() != nullptr);
}

void PaneTest::fontSizeApplies() {
  PaneEditor* editor = EditorOf(*pane_);
  const auto width = [&] {
    return editor->sci(B::SCI_TEXTWIDTH, B::STYLE_DEFAULT, reinterpret_cast<std::intptr_t>("abcdefgh"));
  };
  QCOMPARE(pane_->paneFont().pointSizeF(), 8.25);
  const std::intptr_t small = width();
  QFont font = pane_->paneFont();
  font.setPointSizeF(12);
  pane_->setPaneFont(font);
  QCOMPARE(pane_->paneFont().pointSizeF(), 12.0);
  QCOMPARE(pane_->paneFont().family(), font.family());
  QVERIFY(width() > small);
}

QTEST_MAIN(PaneTest)
#include "tst_pane.moc"
