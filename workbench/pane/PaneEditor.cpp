#include "workbench/pane/PaneEditor.h"

#include "platform/line_end.h"
#include "platform/qt_text.h"
#include "workbench/pane/PaneAccessible.h"
#include "workbench/pane/scintilla_loader.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/clipboard_text.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <functional>
#include <new>
#include <utility>

namespace molvek {
namespace {

using B = QsciScintillaBase;

// Text goes into the editor in pieces of this many units, so that no byte
// copy of a whole big text is ever made.
constexpr std::size_t kPieceUnits = std::size_t{1} << 18;

// Spare room in a new document: the first edits after a big text is set then
// don't reallocate it. Capped, since a document's buffer is zero-filled.
std::size_t SpareRoom(std::size_t bytes) {
  return std::clamp<std::size_t>(bytes / 2, std::size_t{64} << 10, std::size_t{32} << 20);
}

bool IsBreakByte(int b) { return b == 0x0D || b == 0x0A || b == kStoredLoneCR || b == kStoredLoneLF; }

SoftRows& SharedSoftRows() {
  static SoftRows rows;
  return rows;
}

std::int64_t& SharedPositionBlock() {
  static std::int64_t bytes = PositionIndex::kBlock;
  return bytes;
}

// A caret on a line longer than this many bytes does not blink.
constexpr std::intptr_t kSteadyCaretLineBytes = 100'000;

int ToOffset(std::int64_t units) { return static_cast<int>(std::min<std::int64_t>(units, INT_MAX)); }

// Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo, the second the way Linux editors have it.
bool IsUndoKey(const QKeyEvent* e) {
  return e->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) || e->matches(QKeySequence::Undo);
}
bool IsRedoKey(const QKeyEvent* e) {
  return e->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
         e->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
         e->matches(QKeySequence::Redo);
}

// The editor's bytes for the position index, read in place on each side of
// the buffer's gap: a read across it would move the gap, a copy of every
// byte between it and the read.
class EditorBytes final : public StoredSource {
 public:
  explicit EditorBytes(const PaneEditor& editor) : editor_(editor), gap_(CharacterStartAtOrBefore(editor)) {}

  [[nodiscard]] std::int64_t Length() const override { return editor_.byteLength(); }
  [[nodiscard]] unsigned char ByteAt(std::int64_t position) const override {
    return static_cast<unsigned char>(editor_.sci(B::SCI_GETCHARAT, position));
  }
  [[nodiscard]] StoredCounts Count(std::int64_t from, std::int64_t to) const override {
    if (!Spans(from, to)) return CountStored(editor_.storedBytes(from, to), AfterCr(from));
    const StoredCounts before = CountStored(editor_.storedBytes(from, gap_), AfterCr(from));
    const StoredCounts after = CountStored(editor_.storedBytes(gap_, to), AfterCr(gap_));
    return {before.units + after.units, before.crs + after.crs};
  }
  [[nodiscard]] StoredPlace PlaceOfUnits(std::int64_t from, std::int64_t to, std::int64_t units) const override {
    if (!Spans(from, to)) return StoredPlaceOfUnits(editor_.storedBytes(from, to), units, AfterCr(from));
    const std::string_view first = editor_.storedBytes(from, gap_);
    const StoredPlace before = StoredPlaceOfUnits(first, units, AfterCr(from));
    if (before.units == units || before.offset < first.size()) return before;
    StoredPlace after = StoredPlaceOfUnits(editor_.storedBytes(gap_, to), units - before.units, AfterCr(gap_));
    // Stopped before a surrogate pair right after the gap: before the soft
    // break in front of it too, as one read would.
    if (after.offset == 0 && after.units < units - before.units && SoftBreakBefore(gap_)) {
      return {first.size() - 1, before.units};
    }
    return {first.size() + after.offset, before.units + after.units};
  }

 private:
  // The editor's gap may stand inside a character (a read of a range that
  // starts there moves it there): the bytes are then read in two parts at
  // the start of that character, the second of which moves the gap by its
  // few bytes.
  static std::int64_t CharacterStartAtOrBefore(const PaneEditor& editor) {
    std::int64_t gap = editor.sci(B::SCI_GETGAPPOSITION);
    const std::int64_t length = editor.byteLength();
    while (gap > 0 && gap < length &&
           (static_cast<unsigned char>(editor.sci(B::SCI_GETCHARAT, gap)) & 0xC0) == 0x80)
      --gap;
    return gap;
  }
  [[nodiscard]] bool Spans(std::int64_t from, std::int64_t to) const { return from < gap_ && gap_ < to; }
  [[nodiscard]] bool AfterCr(std::int64_t position) const { return position > 0 && ByteAt(position - 1) == 0x0D; }
  [[nodiscard]] bool SoftBreakBefore(std::int64_t position) const {
    return position > 0 && ByteAt(position - 1) == kSoftBreak && !AfterCr(position - 1);
  }

  const PaneEditor& editor_;
  std::int64_t gap_;
};

// Documents that leave every view and history go on a thread of their own:
// freeing 100 MB of text with its 8.6 M line starts takes some 30 ms, which
// the GUI thread would wait for. Only a document's last reference goes there
// (its count is no atomic), through the loader it was made by, whose Release
// is Scintilla's own way to let go of a document on any thread. The pool
// goes with the application, once every document has gone.
QThreadPool& LetGoPool() {
  static QPointer<QThreadPool> pool;
  if (!pool) {
    pool = new QThreadPool(QCoreApplication::instance());
    pool->setMaxThreadCount(1);
  }
  return *pool;
}

std::atomic<int>& LetGoCount() {
  static std::atomic<int> count{0};
  return count;
}

void LetGoApart(ScintillaLoader* loader) {
  LetGoPool().start([loader] {
    ReleaseLoader(loader);
    ++LetGoCount();
  });
}

}  // namespace

PaneEditor::PaneEditor(QWidget* parent) : QsciScintilla(parent) {
  InstallPaneAccessibility();
  direct_function_ = reinterpret_cast<DirectFunction>(SendScintillaPtrResult(B::SCI_GETDIRECTFUNCTION));
  direct_pointer_ = SendScintillaPtrResult(B::SCI_GETDIRECTPOINTER);
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &PaneEditor::onModified);
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &PaneEditor::onUpdateUi);
  configureView();
  newDocument(0);
  blink_period_ = sci(B::SCI_GETCARETPERIOD);
}

PaneEditor::~PaneEditor() {
  if (history_ != nullptr) history_->detach(*this);
}

std::intptr_t PaneEditor::sci(unsigned int message, std::uintptr_t w, std::intptr_t l) const {
  return direct_function_(direct_pointer_, message, w, l);
}

void PaneEditor::configureView() {
  setWrapMode(WrapNone);
  for (int margin = 0; margin < static_cast<int>(sci(B::SCI_GETMARGINS)); ++margin) setMarginWidth(margin, 0);
  // After the wrap mode, which resets the policies.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sci(B::SCI_SETSCROLLWIDTH, 1);
  sci(B::SCI_SETSCROLLWIDTHTRACKING, 1);
  // The panes show no annotations; while they may show (QScintilla's
  // default), each new document makes the editor ask every line for its
  // annotation: 60-95 ms for 8.6 M lines.
  sci(B::SCI_ANNOTATIONSETVISIBLE, B::ANNOTATION_HIDDEN);
  // Undo and redo go through keyPressEvent, which reaches the history too.
  for (const QsciCommand::Command command : {QsciCommand::Undo, QsciCommand::Redo}) {
    standardCommands()->find(command)->setKey(0);
    standardCommands()->find(command)->setAlternateKey(0);
  }
  // Black on white whatever the desktop's theme: the pane's colours are its own.
  QPalette own = palette();
  own.setColor(QPalette::Base, Qt::white);
  own.setColor(QPalette::Text, Qt::black);
  setPalette(own);
  setPaper(Qt::white);
  setColor(Qt::black);
  setCaretForegroundColor(Qt::black);
  // The selection keeps its colours when the pane loses the focus.
  const QPalette palette = QApplication::palette();
  setSelectionBackgroundColor(palette.color(QPalette::Active, QPalette::Highlight));
  setSelectionForegroundColor(palette.color(QPalette::Active, QPalette::HighlightedText));
}

void PaneEditor::configureDocument() {
  // These live in the document: set them again for each new one.
  setUtf8(true);
  setEolMode(EolWindows);
  sci(B::SCI_SETPASTECONVERTENDINGS, 0);
  sci(B::SCI_SETMODEVENTMASK, B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE);
  // Last: a new document and a code page change both clear representations.
  sci(B::SCI_SETREPRESENTATION, reinterpret_cast<std::uintptr_t>("\xFE"), reinterpret_cast<std::intptr_t>("CR"));
  sci(B::SCI_SETREPRESENTATION, reinterpret_cast<std::uintptr_t>("\xFF"), reinterpret_cast<std::intptr_t>("LF"));
}

// Every document is made through a loader, so that any thread may let go of it.
void PaneEditor::newDocument(std::size_t bytes) { showNewDocument(createLoader(bytes + SpareRoom(bytes))); }

void PaneEditor::showNewDocument(ScintillaLoader* loader) {
  // The text that goes is told as removed, before the document goes with it.
  noteInsertedText();
  if (PaneAccessibilityListens() && byteLength() > 0)
    text_changes_.push_back({false, 0, 0, byteLength(), textOf(0, byteLength())});
  // With a history, the document that goes is held by it (holdForHistory);
  // without, the editor's reference is its last, let go of apart.
  ScintillaLoader* going = history_ == nullptr ? loader_ : nullptr;
  if (going != nullptr) sci(B::SCI_ADDREFDOCUMENT, 0, sci(B::SCI_GETDOCPOINTER));
  const auto document = reinterpret_cast<std::intptr_t>(LoadedDocument(loader));
  sci(B::SCI_SETDOCPOINTER, 0, document);
  sci(B::SCI_RELEASEDOCUMENT, 0, document);
  loader_ = loader;
  if (going != nullptr) LetGoApart(going);
  configureDocument();
  sci(B::SCI_SETUNDOCOLLECTION, 1);  // a loader's document starts without
  units_ = 0;
  crs_ = 0;
  soft_breaks_.clear();
  gap_at_ = -1;
  own_undo_bytes_ = 0;
  insertion_pending_ = false;
  dirty_ = false;
  positions_ = PositionIndex(SharedPositionBlock());
  told_caret_ = -1;
  told_anchor_ = -1;
}

int PaneEditor::byteAt(std::int64_t position) const {
  if (position < 0 || position >= byteLength()) return -1;
  return static_cast<unsigned char>(sci(B::SCI_GETCHARAT, position));
}

// ---- changes

PaneEditor::EditScope::EditScope(PaneEditor& editor) : editor_(&editor) { ++editor.scope_depth_; }

PaneEditor::EditScope::~EditScope() {
  if (editor_ && --editor_->scope_depth_ == 0) editor_->settle();
}

std::int64_t PaneEditor::insertPieces(std::int64_t position, TextView text) {
  // A text with a row too long to show goes in whole, with soft breaks.
  if (MayHaveLongRow(text, softRows().threshold)) {
    const std::string stored = WithSoftBreaks(ToStored(text), softRows());
    sci(B::SCI_SETTARGETRANGE, position, position);
    sci(B::SCI_REPLACETARGET, stored.size(), reinterpret_cast<std::intptr_t>(stored.data()));
    return position + static_cast<std::int64_t>(stored.size());
  }
  std::string piece;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t to = PieceEnd(text, from, kPieceUnits);
    piece.clear();
    AppendStored(text, from, to, piece);
    sci(B::SCI_SETTARGETRANGE, position, position);
    sci(B::SCI_REPLACETARGET, piece.size(), reinterpret_cast<std::intptr_t>(piece.data()));
    position += static_cast<std::int64_t>(piece.size());
    from = to;
  }
  return position;
}

void PaneEditor::replaceAll(TextView text) {
  if (MayHaveLongRow(text, softRows().threshold)) {
    replaceAllStored(ToStored(text));
    return;
  }
  EditScope scope(*this);
  std::optional<HeldDocument> previous = holdForHistory();
  newDocument(StoredSize(text));
  loadNewDocument([&] { insertPieces(0, text); });
  recordReplaced(std::move(previous));
}

void PaneEditor::replaceAllStored(std::string_view stored, const std::vector<std::int64_t>* soft_breaks) {
  EditScope scope(*this);
  std::optional<HeldDocument> previous = holdForHistory();
  std::vector<std::int64_t> breaks;
  std::string with_rows;
  if (soft_breaks != nullptr) {
    breaks = *soft_breaks;
  } else if (HasRowLongerThan(stored, softRows().threshold)) {
    with_rows = WithSoftBreaks(stored, softRows(), &breaks);
    stored = with_rows;
  }
  newDocument(stored.size());
  soft_breaks_ = std::move(breaks);
  // One insertion: pieces could split a character, and the bytes are there already.
  loadNewDocument([&] {
    sci(B::SCI_SETTARGETRANGE, 0, 0);
    sci(B::SCI_REPLACETARGET, stored.size(), reinterpret_cast<std::intptr_t>(stored.data()));
  });
  recordReplaced(std::move(previous));
}

void PaneEditor::setSoftRows(SoftRows rows) { SharedSoftRows() = rows; }
SoftRows PaneEditor::softRows() { return SharedSoftRows(); }
void PaneEditor::setPositionBlock(std::int64_t bytes) { SharedPositionBlock() = bytes; }
std::int64_t PaneEditor::positionBlock() { return SharedPositionBlock(); }
PositionIndex PaneEditor::newPositionIndex() { return PositionIndex(SharedPositionBlock()); }

void PaneEditor::loadNewDocument(const std::function<void()>& insert) {
  // The text is in stored form as a whole: nothing around it to put right,
  // and nothing to undo.
  loading_ = true;
  sci(B::SCI_SETUNDOCOLLECTION, 0);
  insert();
  loading_ = false;
  startNewText();
}

void PaneEditor::startNewText() {
  sci(B::SCI_SETUNDOCOLLECTION, 1);
  sci(B::SCI_EMPTYUNDOBUFFER);
  if (PaneAccessibilityListens()) text_changes_.push_back({true, 0, 0, byteLength(), textOf(0, byteLength())});
  sci(B::SCI_GOTOPOS, 0);
  pane_edit_ = true;
  markChanged();
}

// The loader's document is made with room for `bytes`, about what the job
// will put in (a document that grows copies itself each time it does); the
// room is zero-filled here, some 80 ms for 100 MB. A PaneDocument comes
// with the checkpoints of the pane's own index, made as it was filled.
ScintillaLoader* PaneEditor::createLoader(std::size_t bytes) {
  auto* loader =
      reinterpret_cast<ScintillaLoader*>(sci(B::SCI_CREATELOADER, bytes, B::SC_DOCUMENTOPTION_STYLES_NONE));
  if (loader == nullptr) throw std::bad_alloc();
  return loader;
}

std::function<ScintillaLoader*()> PaneEditor::loaderMakerApart(std::size_t bytes) {
  if (!loader_maker_) loader_maker_ = std::make_unique<QsciScintillaBase>();
  const auto call =
      reinterpret_cast<DirectFunction>(loader_maker_->SendScintillaPtrResult(B::SCI_GETDIRECTFUNCTION));
  void* const maker = loader_maker_->SendScintillaPtrResult(B::SCI_GETDIRECTPOINTER);
  return [call, maker, bytes] {
    return reinterpret_cast<ScintillaLoader*>(
        call(maker, B::SCI_CREATELOADER, bytes, B::SC_DOCUMENTOPTION_STYLES_NONE));
  };
}

void PaneEditor::adoptDocument(ScintillaLoader* filled, std::int64_t units, std::int64_t crs,
                               std::vector<std::int64_t> soft_breaks, PositionIndex positions) {
  EditScope scope(*this);
  std::optional<HeldDocument> previous = holdForHistory();
  showNewDocument(filled);
  units_ = units;
  crs_ = crs;
  soft_breaks_ = std::move(soft_breaks);
  positions_ = std::move(positions);
  startNewText();
  recordReplaced(std::move(previous));
}

// An edge between the CR and the LF of a line break moves out of the break,
// and the CR or LF cut off goes back in with the text: the same result,
// without an edit inside a line end.
std::int64_t PaneEditor::replaceRange(std::int64_t from, std::int64_t to, TextView text) {
  EditScope scope(*this);
  auto inside_break = [&](std::int64_t p) { return byteAt(p - 1) == 0x0D && byteAt(p) == 0x0A; };
  const bool cut_cr = inside_break(from);
  const bool cut_lf = inside_break(to);
  Text widened;
  if (cut_cr || cut_lf) {
    widened.reserve(text.size() + 2);
    if (cut_cr) widened += kCR;
    widened += text;
    if (cut_lf) widened += kLF;
    text = widened;
  }
  if (cut_cr) --from;
  if (cut_lf) ++to;
  sci(B::SCI_BEGINUNDOACTION);
  if (to > from) sci(B::SCI_DELETERANGE, from, to - from);
  std::int64_t end = insertPieces(from, text);
  if (cut_lf) --end;  // the caret goes after the text, before the LF put back
  sci(B::SCI_SETEMPTYSELECTION, end);
  pane_edit_ = true;
  cutLongRowsOfEdit();  // the caret moves on over the soft breaks before it
  sci(B::SCI_ENDUNDOACTION);
  sci(B::SCI_SCROLLCARET);
  markChanged();
  return sci(B::SCI_GETCURRENTPOS);
}

void PaneEditor::append(TextView text) {
  EditScope scope(*this);
  sci(B::SCI_BEGINUNDOACTION);
  pane_edit_ = true;
  if (MayHaveLongRow(text, softRows().threshold)) {
    insertPieces(byteLength(), text);
  } else {
    std::string piece;
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t to = PieceEnd(text, from, kPieceUnits);
      piece.clear();
      AppendStored(text, from, to, piece);
      sci(B::SCI_APPENDTEXT, piece.size(), reinterpret_cast<std::intptr_t>(piece.data()));
      from = to;
    }
  }
  cutLongRowsOfEdit();  // the last line and the text's first one may make one long row
  sci(B::SCI_ENDUNDOACTION);
  markChanged();
}

void PaneEditor::onModified(int position, int type, const char*, int length, int, int, int, int, int, int) {
  if ((type & (B::SC_MOD_BEFOREINSERT | B::SC_MOD_BEFOREDELETE)) == 0) return;
  countPendingInsertion();
  const std::int64_t p = position;
  const std::int64_t n = length;
  // Noted first: the position index is right for the text before this edit.
  const bool tell = !loading_ && !fixing_ && !cutting_rows_ && PaneAccessibilityListens();
  if (type & B::SC_MOD_BEFOREINSERT) {
    if (tell) noteInsertion(p, n);
    // A fix changes no character (an LF cut off its CR by the edit before
    // reads as a soft break until it is fixed): the counts stay.
    if (fixing_) return;
    insertion_pending_ = true;
    insertion_position_ = p;
    insertion_length_ = n;
    insertion_loaded_ = loading_;
    if (!loading_) {
      markInserted(p, n);
      shiftSoftBreaksForInsertion(p, n);
    }
  } else {
    if (tell) noteRemoval(p, n);
    if (fixing_) return;
    if (p == 0 && n == byteLength()) {
      units_ = 0;
      crs_ = 0;
      positions_.Clear();
    } else {
      const StoredCounts gone = CountStored(storedBytes(p, p + n), byteAt(p - 1) == 0x0D);
      units_ -= gone.units;
      crs_ -= gone.crs;
      positions_.NoteDeleted(p, n, gone.units);
    }
    markDeleted(p, n);
    shiftSoftBreaksForDeletion(p, n);
  }
  if (fixing_) return;
  changed_ = true;
  if (!loading_) noteOwnUndo(n);
  if (scope_depth_ == 0) postSettle();
}

// An edit that goes into the editor's own history, by the user or the pane:
// it grows that history, and unless it is an undo or redo, it ends the steps
// ahead of the document.
void PaneEditor::noteOwnUndo(std::int64_t bytes) {
  if (sci(B::SCI_GETUNDOCOLLECTION) == 0) return;
  own_undo_bytes_ += bytes;
  if (replaying_) return;
  user_edited_ = true;
  user_undo_bytes_ += bytes;
}

void PaneEditor::countPendingInsertion() {
  if (!insertion_pending_) return;
  noteInsertedText();
  insertion_pending_ = false;
  const std::string_view added_bytes = storedBytes(insertion_position_, insertion_position_ + insertion_length_);
  const bool after_cr = byteAt(insertion_position_ - 1) == 0x0D;
  const StoredCounts added = CountStored(added_bytes, after_cr);
  const std::int64_t units_before = units_;
  if (!insertion_loaded_) units_ += noteSoftBreaksIn(insertion_position_, added_bytes);
  units_ += added.units;
  crs_ += added.crs;
  positions_.NoteInserted(insertion_position_, insertion_length_, units_ - units_before);
}

void PaneEditor::shiftSoftBreaksForInsertion(std::int64_t position, std::int64_t length) {
  auto at = std::lower_bound(soft_breaks_.begin(), soft_breaks_.end(), position);
  for (; at != soft_breaks_.end(); ++at) *at += length;
}

void PaneEditor::shiftSoftBreaksForDeletion(std::int64_t position, std::int64_t length) {
  auto from = std::lower_bound(soft_breaks_.begin(), soft_breaks_.end(), position);
  auto to = std::lower_bound(from, soft_breaks_.end(), position + length);
  for (auto at = to; at != soft_breaks_.end(); ++at) *at -= length;
  soft_breaks_.erase(from, to);
}

// Inserted bytes hold soft breaks when they come with rows (a paste of a
// long line) or come back (an undo of their deletion). A 0x0A after a lone
// CR (0xFE) is no soft break, which never stands there, but the LF of a line
// break coming back beside its CR (an undo after a fix); returns how many of
// those the bytes hold, which the reading of the bytes does not count yet.
std::int64_t PaneEditor::noteSoftBreaksIn(std::int64_t position, std::string_view bytes) {
  std::vector<std::int64_t> found;
  std::int64_t cut_off = 0;
  for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
    const int before = i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : byteAt(position - 1);
    if (before == 0x0D) continue;
    if (before == kStoredLoneCR) ++cut_off;
    else found.push_back(position + static_cast<std::int64_t>(i));
  }
  if (!found.empty()) {
    auto at = std::lower_bound(soft_breaks_.begin(), soft_breaks_.end(), position);
    soft_breaks_.insert(at, found.begin(), found.end());
  }
  return cut_off;
}

std::vector<std::size_t> PaneEditor::softBreaksWithin(std::int64_t from, std::int64_t to) const {
  std::vector<std::size_t> offsets;
  for (auto at = std::lower_bound(soft_breaks_.begin(), soft_breaks_.end(), from);
       at != soft_breaks_.end() && *at < to; ++at)
    offsets.push_back(static_cast<std::size_t>(*at - from));
  return offsets;
}

bool PaneEditor::softBreakAt(std::int64_t position) const {
  return byteAt(position) == kSoftBreak && byteAt(position - 1) != 0x0D;
}

void PaneEditor::markInserted(std::int64_t position, std::int64_t length) {
  gap_at_ = position + length;  // the editor inserts at its gap
  if (dirty_) {
    if (dirty_from_ >= position) dirty_from_ += length;
    if (dirty_to_ >= position) dirty_to_ += length;
  }
  // The new bytes and both their neighbours.
  extendDirty(position - 1, position + length);
}

void PaneEditor::markDeleted(std::int64_t position, std::int64_t length) {
  gap_at_ = position;
  if (dirty_) {
    auto shift = [&](std::int64_t p) { return p <= position ? p : p < position + length ? position : p - length; };
    dirty_from_ = shift(dirty_from_);
    dirty_to_ = shift(dirty_to_);
  }
  // The two bytes that now meet.
  extendDirty(position - 1, position);
}

void PaneEditor::extendDirty(std::int64_t from, std::int64_t to) {
  if (!dirty_) {
    dirty_ = true;
    dirty_from_ = from;
    dirty_to_ = to;
    return;
  }
  dirty_from_ = std::min(dirty_from_, from);
  dirty_to_ = std::max(dirty_to_, to);
}

// Puts the stored form right in the dirty range. A fix only swaps 0x0D with
// 0xFE or 0x0A with 0xFF, so it changes no count and no position, and it is
// left out of the undo history: an undo or redo puts bytes back at the same
// places, and the fix-up after it settles them again. Each fix rewrites the
// whole run of CR and LF bytes around it, so that no edit starts or ends
// inside a line end.
void PaneEditor::fixStoredForm() {
  if (!dirty_) return;
  dirty_ = false;
  const std::int64_t length = byteLength();
  const std::int64_t from = std::max<std::int64_t>(dirty_from_, 0);
  const std::int64_t to = std::min(dirty_to_ + 1, length);
  if (from >= to) return;
  const std::int64_t base = std::max<std::int64_t>(from - 1, 0);
  const std::int64_t end = std::min(to + 1, length);
  std::vector<StoredFix> fixes = StoredFixes(storedBytes(base, end), static_cast<std::size_t>(from - base),
                                             static_cast<std::size_t>(to - base), softBreaksWithin(base, end));
  if (fixes.empty()) return;

  struct Run {
    std::int64_t from;
    std::int64_t to;
  };
  std::vector<Run> runs;
  for (const StoredFix& fix : fixes) {
    const std::int64_t at = base + static_cast<std::int64_t>(fix.offset);
    if (!runs.empty() && at < runs.back().to) continue;
    Run run{at, at + 1};
    while (IsBreakByte(byteAt(run.from - 1))) --run.from;
    while (IsBreakByte(byteAt(run.to))) ++run.to;
    runs.push_back(run);
  }

  const std::intptr_t anchor = sci(B::SCI_GETANCHOR);
  const std::intptr_t caret = sci(B::SCI_GETCURRENTPOS);
  const bool collecting = sci(B::SCI_GETUNDOCOLLECTION) != 0;
  fixing_ = true;
  sci(B::SCI_SETUNDOCOLLECTION, 0);
  for (const Run& run : runs) {
    std::string bytes(storedBytes(run.from, run.to));
    for (const StoredFix& fix : StoredFixes(bytes, 0, bytes.size(), softBreaksWithin(run.from, run.to)))
      bytes[fix.offset] = fix.byte;
    sci(B::SCI_SETTARGETRANGE, run.from, run.to);
    sci(B::SCI_REPLACETARGET, bytes.size(), reinterpret_cast<std::intptr_t>(bytes.data()));
  }
  sci(B::SCI_SETUNDOCOLLECTION, collecting ? 1 : 0);
  fixing_ = false;
  if (pane_edit_) {
    sci(B::SCI_SETANCHOR, anchor);
    sci(B::SCI_SETCURRENTPOS, caret);
  } else {
    moveCaretOutOfBreaks(anchor, caret);
  }
}

// After a user's edit, a caret between the CR and the LF of a line break that
// a fix made goes before the break, to the end of the line it is shown on.
void PaneEditor::moveCaretOutOfBreaks(std::intptr_t anchor, std::intptr_t caret) {
  auto outside = [&](std::intptr_t p) { return byteAt(p - 1) == 0x0D && byteAt(p) == 0x0A ? p - 1 : p; };
  sci(B::SCI_SETANCHOR, outside(anchor));
  sci(B::SCI_SETCURRENTPOS, outside(caret));
}

void PaneEditor::settle() {
  if (!changed_) return;
  changed_ = false;
  countPendingInsertion();
  fixStoredForm();
  pane_edit_ = false;
  sendTextChanges();
  if (user_edited_) {
    user_edited_ = false;
    const std::int64_t bytes = std::exchange(user_undo_bytes_, 0);
    if (history_ != nullptr) history_->noteEdited(*this, bytes);
  }
  emit changed();
}

void PaneEditor::postSettle() {
  if (settle_posted_) return;
  settle_posted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        settle_posted_ = false;
        if (scope_depth_ == 0) settle();
      },
      Qt::QueuedConnection);
}

// ---- undo

void PaneEditor::setUndoHistory(UndoHistory* history) {
  if (history_ != nullptr) history_->detach(*this);
  history_ = history;
  if (history_ != nullptr) history_->attach(*this);
}

std::optional<HeldDocument> PaneEditor::holdForHistory() {
  if (history_ == nullptr) return std::nullopt;
  return holdDocument();
}

void PaneEditor::recordReplaced(std::optional<HeldDocument> previous) {
  if (previous && history_ != nullptr) history_->recordReplaced(*this, *previous);
}

bool PaneEditor::canUndoOwn() const { return sci(B::SCI_CANUNDO) != 0; }
bool PaneEditor::canRedoOwn() const { return sci(B::SCI_CANREDO) != 0; }

bool PaneEditor::canUndo() const { return canUndoOwn() || (history_ != nullptr && history_->canUndo(*this)); }
bool PaneEditor::canRedo() const { return canRedoOwn() || (history_ != nullptr && history_->canRedo(*this)); }

void PaneEditor::undo() {
  if (isReadOnly()) return;
  EditScope scope(*this);
  if (canUndoOwn()) {
    replaying_ = true;
    sci(B::SCI_UNDO);
    replaying_ = false;
  } else if (history_ != nullptr) {
    history_->undo(*this);
  }
}

void PaneEditor::redo() {
  if (isReadOnly()) return;
  EditScope scope(*this);
  if (canRedoOwn()) {
    replaying_ = true;
    sci(B::SCI_REDO);
    replaying_ = false;
  } else if (history_ != nullptr) {
    history_->redo(*this);
  }
}

void PaneEditor::forgetOwnUndo() {
  sci(B::SCI_EMPTYUNDOBUFFER);
  own_undo_bytes_ = 0;
}

HeldDocument PaneEditor::holdDocument() {
  countPendingInsertion();
  fixStoredForm();
  HeldDocument held;
  held.document = sci(B::SCI_GETDOCPOINTER);
  held.loader = loader_;
  sci(B::SCI_ADDREFDOCUMENT, 0, held.document);
  held.bytes = byteLength();
  held.units = units_;
  held.crs = crs_;
  held.soft_breaks = soft_breaks_;
  held.own_undo_bytes = own_undo_bytes_;
  held.positions = positions_;
  held.anchor = sci(B::SCI_GETANCHOR);
  held.caret = sci(B::SCI_GETCURRENTPOS);
  held.first_line = sci(B::SCI_GETFIRSTVISIBLELINE);
  held.x_offset = sci(B::SCI_GETXOFFSET);
  return held;
}

void PaneEditor::showDocument(const HeldDocument& held) {
  EditScope scope(*this);
  noteInsertedText();
  if (PaneAccessibilityListens() && byteLength() > 0)
    text_changes_.push_back({false, 0, 0, byteLength(), textOf(0, byteLength())});
  sci(B::SCI_SETDOCPOINTER, 0, held.document);
  sci(B::SCI_RELEASEDOCUMENT, 0, held.document);
  loader_ = held.loader;
  configureDocument();
  units_ = held.units;
  crs_ = held.crs;
  soft_breaks_ = held.soft_breaks;
  gap_at_ = -1;
  own_undo_bytes_ = held.own_undo_bytes;
  positions_ = held.positions;
  insertion_pending_ = false;
  dirty_ = false;
  told_caret_ = -1;
  told_anchor_ = -1;
  sci(B::SCI_SETSEL, held.anchor, held.caret);
  sci(B::SCI_SETFIRSTVISIBLELINE, held.first_line);
  sci(B::SCI_SETXOFFSET, held.x_offset);
  if (PaneAccessibilityListens()) text_changes_.push_back({true, 0, 0, byteLength(), textOf(0, byteLength())});
  pane_edit_ = true;
  markChanged();
}

// A held document is out of view, and the history's reference its only one.
void PaneEditor::releaseDocument(const HeldDocument& held) {
  if (held.document == 0) return;
  if (held.loader != nullptr) LetGoApart(held.loader);
  else sci(B::SCI_RELEASEDOCUMENT, 0, held.document);
}

int PaneEditor::documentsLetGoApart() { return LetGoCount().load(); }
void PaneEditor::waitForDocumentsLetGo() { LetGoPool().waitForDone(); }

// ---- accessibility events

void PaneEditor::noteInsertion(std::int64_t position, std::int64_t length) {
  text_changes_.push_back({true, unitsBefore(position), position, length, {}});
  insertion_noted_ = true;
}

void PaneEditor::noteRemoval(std::int64_t position, std::int64_t length) {
  text_changes_.push_back({false, unitsBefore(position), position, length, textOf(position, position + length)});
}

void PaneEditor::noteInsertedText() {
  if (!insertion_noted_ || text_changes_.empty()) return;
  insertion_noted_ = false;
  TextChange& change = text_changes_.back();
  change.text = textOf(change.position, change.position + change.length);
}

void PaneEditor::sendTextChanges() {
  std::vector<TextChange> changes;
  changes.swap(text_changes_);
  if (!PaneAccessibilityListens()) return;
  for (const TextChange& change : changes) {
    const QString text = ToQString(change.text);
    if (change.inserted) {
      QAccessibleTextInsertEvent event(this, ToOffset(change.offset), text);
      TellPaneAccessibility(event);
    } else {
      QAccessibleTextRemoveEvent event(this, ToOffset(change.offset), text);
      TellPaneAccessibility(event);
    }
  }
}

// A caret or anchor that moved is told as the caret, or as the selection
// with the caret in it.
void PaneEditor::onUpdateUi(int) {
  steadyCaretOnLongLines();
  moveGapToCaretSoon();
  if (!PaneAccessibilityListens()) return;
  const std::intptr_t caret = sci(B::SCI_GETCURRENTPOS);
  const std::intptr_t anchor = sci(B::SCI_GETANCHOR);
  if (caret == told_caret_ && anchor == told_anchor_) return;
  told_caret_ = caret;
  told_anchor_ = anchor;
  const int caret_units = ToOffset(unitsBefore(caret));
  if (anchor == caret) {
    QAccessibleTextCursorEvent event(this, caret_units);
    TellPaneAccessibility(event);
    return;
  }
  const int anchor_units = ToOffset(unitsBefore(anchor));
  QAccessibleTextSelectionEvent event(this, std::min(anchor_units, caret_units),
                                      std::max(anchor_units, caret_units));
  event.setCursorPosition(caret_units);
  TellPaneAccessibility(event);
}

// The first edit after the caret jumped far moves the editor's buffer gap
// to it, copying the text in between: some 10 ms per 100 MB, which the
// key that made the edit would wait for. So once the caret has landed far
// from the gap, the gap is moved there when the event loop is free, before
// any key comes. Never while the pane is read-only: a job may be reading
// its bytes in place then.
void PaneEditor::moveGapToCaretSoon() {
  constexpr std::int64_t kFar = std::int64_t{1} << 20;
  const std::int64_t caret = sci(B::SCI_GETCURRENTPOS);
  if (gap_move_posted_ || isReadOnly() || (gap_at_ >= 0 && std::abs(caret - gap_at_) < kFar)) return;
  if (gap_at_ < 0 && byteLength() - caret < kFar) return;  // a new document's gap is at its end
  gap_move_posted_ = true;
  QTimer::singleShot(0, this, [this] {
    gap_move_posted_ = false;
    moveGapToCaret();
  });
}

void PaneEditor::moveGapToCaret() {
  if (isReadOnly()) return;
  const std::int64_t caret = sci(B::SCI_GETCURRENTPOS);
  const std::int64_t length = byteLength();
  // The editor moves the gap for a read of a range that spans it: to the end
  // for the whole text, and from there back to the start of a range that
  // reaches past the end (nothing is read from the pointer it gives).
  if (gap_at_ < 0 || gap_at_ < caret) (void)sci(B::SCI_GETCHARACTERPOINTER);
  if (caret < length) (void)sci(B::SCI_GETRANGEPOINTER, static_cast<std::uintptr_t>(caret), length - caret + 1);
  gap_at_ = caret;
}

// Each blink of the caret lays its line out again, which on a line of
// megabytes keeps a core busy: there the caret stays lit instead.
void PaneEditor::steadyCaretOnLongLines() {
  const std::intptr_t line = sci(B::SCI_LINEFROMPOSITION, sci(B::SCI_GETCURRENTPOS));
  // A row of a line cut by soft breaks belongs to a long line too.
  const std::intptr_t start = sci(B::SCI_POSITIONFROMLINE, line);
  const std::intptr_t end = sci(B::SCI_GETLINEENDPOSITION, line);
  const bool long_line = sci(B::SCI_LINELENGTH, line) > kSteadyCaretLineBytes ||
                         (!soft_breaks_.empty() && (softBreakAt(start - 1) || softBreakAt(end)));
  const std::intptr_t period = long_line ? 0 : blink_period_;
  if (sci(B::SCI_GETCARETPERIOD) != period) sci(B::SCI_SETCARETPERIOD, period);
}

// ---- reading

std::int64_t PaneEditor::unitCount() {
  countPendingInsertion();
  return units_;
}

std::int64_t PaneEditor::crCount() {
  countPendingInsertion();
  return crs_;
}

std::int64_t PaneEditor::byteLength() const { return sci(B::SCI_GETLENGTH); }

std::string_view PaneEditor::storedBytes(std::int64_t from, std::int64_t to) const {
  if (to <= from) return {};
  const auto* p = reinterpret_cast<const char*>(sci(B::SCI_GETRANGEPOINTER, from, to - from));
  return {p, static_cast<std::size_t>(to - from)};
}

Text PaneEditor::textOf(std::int64_t from, std::int64_t to) const {
  return FromStored(storedBytes(from, to), byteAt(from - 1) == 0x0D);
}

std::string PaneEditor::storedText() const {
  std::string bytes(storedBytes(0, byteLength()));
  if (!soft_breaks_.empty()) TakeOutSoftBreaks(bytes);
  return bytes;
}

void PaneEditor::lastTwoUnits(char16_t& second_last, char16_t& last) const {
  second_last = 0;
  last = 0;
  const std::int64_t length = byteLength();
  if (length == 0) return;
  std::intptr_t from = sci(B::SCI_POSITIONBEFORE, sci(B::SCI_POSITIONBEFORE, length));
  // A soft break among the last characters is none: one more then.
  for (std::intptr_t p = from; p < length; ++p) {
    if (softBreakAt(p)) from = sci(B::SCI_POSITIONBEFORE, from);
  }
  // Byte by byte: reading them in place could move the buffer's gap.
  std::string tail;
  for (std::intptr_t p = from; p < length; ++p) tail.push_back(static_cast<char>(sci(B::SCI_GETCHARAT, p)));
  const Text units = FromStored(tail, byteAt(from - 1) == 0x0D);
  if (!units.empty()) last = units.back();
  if (units.size() >= 2) second_last = units[units.size() - 2];
}

std::int64_t PaneEditor::unitsBefore(std::int64_t position) {
  countPendingInsertion();
  position = std::clamp<std::int64_t>(position, 0, byteLength());
  return positions_.UnitsBefore(EditorBytes(*this), position, !dirty_);
}

std::int64_t PaneEditor::positionOfUnits(std::int64_t units) {
  units = std::clamp<std::int64_t>(units, 0, unitCount());
  return positions_.PositionOfUnits(EditorBytes(*this), units, !dirty_);
}

// The rows of one line of the text are editor lines one after the other,
// each but the last ending in a soft break: soft breaks j..k end rows of one
// line exactly when their lines are k - j apart. That holds for every j from
// the first of the line on, so the first and the last are found by halves.
PaneEditor::Lines PaneEditor::linesOfTextLine(std::int64_t position) const {
  const std::intptr_t line = sci(B::SCI_LINEFROMPOSITION, position);
  Lines lines{line, line};
  if (soft_breaks_.empty()) return lines;
  auto line_of = [&](std::size_t j) { return sci(B::SCI_LINEFROMPOSITION, soft_breaks_[j]); };
  const std::int64_t start = sci(B::SCI_POSITIONFROMLINE, line);
  const auto k = static_cast<std::size_t>(std::lower_bound(soft_breaks_.begin(), soft_breaks_.end(), start) -
                                          soft_breaks_.begin());
  if (k > 0 && line_of(k - 1) == line - 1) {
    // The smallest j with line_of(k - 1) - line_of(j) == k - 1 - j.
    std::size_t low = 0;
    std::size_t high = k - 1;
    while (low < high) {
      const std::size_t mid = low + (high - low) / 2;
      if (line - 1 - line_of(mid) == static_cast<std::intptr_t>(k - 1 - mid)) high = mid;
      else low = mid + 1;
    }
    lines.first = line_of(low);
  }
  if (k < soft_breaks_.size() && line_of(k) == line) {
    // The largest j with line_of(j) - line == j - k.
    std::size_t low = k;
    std::size_t high = soft_breaks_.size() - 1;
    while (low < high) {
      const std::size_t mid = low + (high - low + 1) / 2;
      if (line_of(mid) - line == static_cast<std::intptr_t>(mid - k)) low = mid;
      else high = mid - 1;
    }
    lines.last = line_of(low) + 1;
  }
  return lines;
}

void PaneEditor::applyFont(const QFont& font) {
  const QByteArray family = font.family().toUtf8();
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
  sci(B::SCI_STYLESETFONT, B::STYLE_DEFAULT, reinterpret_cast<std::intptr_t>(family.constData()));
  sci(B::SCI_STYLESETSIZEFRACTIONAL, B::STYLE_DEFAULT,
      std::lround(points * static_cast<int>(B::SC_FONT_SIZE_MULTIPLIER)));
  sci(B::SCI_STYLESETBOLD, B::STYLE_DEFAULT, font.bold() ? 1 : 0);
  sci(B::SCI_STYLESETITALIC, B::STYLE_DEFAULT, font.italic() ? 1 : 0);
  sci(B::SCI_STYLECLEARALL);
}

// ---- events

bool PaneEditor::event(QEvent* e) {
  if (e->type() == QEvent::DeferredDelete) return QsciScintilla::event(e);
  // The undo keys are the editor's, whatever shortcuts the window has.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    if (IsUndoKey(key) || IsRedoKey(key)) {
      key->accept();
      return true;
    }
  }
  EditScope scope(*this);
  return QsciScintilla::event(e);
}

bool PaneEditor::viewportEvent(QEvent* e) {
  EditScope scope(*this);
  return QsciScintilla::viewportEvent(e);
}

void PaneEditor::mouseReleaseEvent(QMouseEvent* e) {
  QsciScintilla::mouseReleaseEvent(e);
  settle();  // a middle-button paste is counted before anyone looks
  emit mouseReleased();
}

// QScintilla drops a key whose text is an astral character (a surrogate
// pair): type it here.
void PaneEditor::keyPressEvent(QKeyEvent* e) {
  if (IsUndoKey(e)) {
    undo();
    e->accept();
    return;
  }
  if (IsRedoKey(e)) {
    redo();
    e->accept();
    return;
  }
  if (e->matches(QKeySequence::Paste) && !isReadOnly() && pasteInRows()) {
    e->accept();
    return;
  }
  stepOverSoftBreak(e);
  editKeepingRows(keyMayLengthenRow(e), [&] {
    const QString text = e->text();
    const bool astral = text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
    if (astral && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !isReadOnly()) {
      const std::string stored = ToStored(ToText(text));
      sci(B::SCI_REPLACESEL, 0, reinterpret_cast<std::intptr_t>(stored.c_str()));
      e->accept();
      return;
    }
    QsciScintilla::keyPressEvent(e);
  });
}

// Only a committed text can make a row longer; while a composition is shown,
// the editor keeps it as a tentative edit of its own, left alone here.
void PaneEditor::inputMethodEvent(QInputMethodEvent* e) {
  const auto added = static_cast<std::int64_t>(e->commitString().toUtf8().size());
  const bool may_lengthen = !composing_ && added > 0 && e->preeditString().isEmpty() &&
                            rowBytesAroundSelection() + added > static_cast<std::int64_t>(softRows().threshold);
  editKeepingRows(may_lengthen, [&] { QsciScintilla::inputMethodEvent(e); });
  composing_ = !e->preeditString().isEmpty();
}

// A paste of a long line comes in rows, as it would in a text set whole.
// The editor's own paste can't take them: it makes every 0x0A it inserts a
// line break, so such a paste goes in here, one undoable edit; any other
// paste is the editor's.
bool PaneEditor::pasteInRows() {
  return insertInRows(QApplication::clipboard()->mimeData(), sci(B::SCI_GETSELECTIONSTART),
                      sci(B::SCI_GETSELECTIONEND), false);
}

bool PaneEditor::insertInRows(const QMimeData* source, std::intptr_t from, std::intptr_t to, bool select_it) {
  if (source == nullptr) return false;
  bool rectangular = false;
  const QByteArray bytes = fromMimeData(source, rectangular);
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (rectangular || !HasRowLongerThan(text, softRows().threshold)) return false;
  const std::string stored = WithSoftBreaks(text, softRows());
  EditScope scope(*this);
  sci(B::SCI_BEGINUNDOACTION);
  sci(B::SCI_SETTARGETRANGE, from, to);
  sci(B::SCI_REPLACETARGET, stored.size(), reinterpret_cast<std::intptr_t>(stored.data()));
  const std::intptr_t end = from + static_cast<std::intptr_t>(stored.size());
  sci(B::SCI_SETEMPTYSELECTION, select_it ? from : end);
  sci(B::SCI_SETCURRENTPOS, end);
  cutLongRowsOfEdit();  // its first and last rows join the row they go into
  sci(B::SCI_ENDUNDOACTION);
  if (!select_it) sci(B::SCI_SCROLLCARET);
  return true;
}

void PaneEditor::paste() {
  if (!isReadOnly() && pasteInRows()) return;
  editKeepingRows(!isReadOnly(), [this] { QsciScintilla::paste(); });
}

bool PaneEditor::pasteSelectionInRows(const QMimeData* selection, QPoint point) {
  if (isReadOnly() || selection == nullptr || !canInsertFromMimeData(selection)) return false;
  const std::intptr_t at = sci(B::SCI_POSITIONFROMPOINT, point.x(), point.y());
  return insertInRows(selection, at, at, false);
}

// The middle button pastes the X11 selection where it is pressed.
void PaneEditor::mousePressEvent(QMouseEvent* e) {
  QClipboard* clipboard = QApplication::clipboard();
  if (e->button() != Qt::MiddleButton || isReadOnly() || !clipboard->supportsSelection())
    return QsciScintilla::mousePressEvent(e);
  if (pasteSelectionInRows(clipboard->mimeData(QClipboard::Selection), e->position().toPoint())) return;
  editKeepingRows(true, [&] { QsciScintilla::mousePressEvent(e); });
}

void PaneEditor::cut() {
  const bool may_lengthen = rowBytesAroundSelection() > static_cast<std::int64_t>(softRows().threshold);
  editKeepingRows(may_lengthen, [this] { QsciScintilla::cut(); });
}

void PaneEditor::removeSelectedText() {
  const bool may_lengthen = rowBytesAroundSelection() > static_cast<std::int64_t>(softRows().threshold);
  editKeepingRows(may_lengthen, [this] { QsciScintilla::removeSelectedText(); });
}

// ---- rows that an edit makes too long

// The editor's history joins the actions of a step only inside an undo
// action (or typed one after the other), so the edit runs inside one
// together with the cuts; for keys, only where a row may get too long, so
// that typing elsewhere stays one step as the editor makes it.
void PaneEditor::editKeepingRows(bool may_lengthen, const std::function<void()>& edit, bool every_line) {
  if (!may_lengthen || isReadOnly()) {
    edit();
    return;
  }
  sci(B::SCI_BEGINUNDOACTION);
  edit();
  cutLongRowsOfEdit(every_line);
  sci(B::SCI_ENDUNDOACTION);
}

std::int64_t PaneEditor::rowBytesAroundSelection(bool row_before, bool row_after) const {
  const std::intptr_t from = sci(B::SCI_GETSELECTIONSTART);
  const std::intptr_t to = sci(B::SCI_GETSELECTIONEND);
  std::intptr_t first = sci(B::SCI_LINEFROMPOSITION, from);
  std::intptr_t last = sci(B::SCI_LINEFROMPOSITION, to);
  if (row_before && first > 0) --first;
  if (row_after && last + 1 < sci(B::SCI_GETLINECOUNT)) ++last;
  return rowEnd(last) - sci(B::SCI_POSITIONFROMLINE, first) - (to - from);
}

// A row ends before the 0x0A that ends its line (so a CR before it counts),
// the last one at the end of the bytes: as HasRowLongerThan counts.
std::int64_t PaneEditor::rowEnd(std::intptr_t line) const {
  return line + 1 < sci(B::SCI_GETLINECOUNT) ? sci(B::SCI_POSITIONFROMLINE, line + 1) - 1 : byteLength();
}

// Typing replaces the selection in its row; Backspace and Delete join two
// rows only at a row's edge (after stepOverSoftBreak, never a soft break's),
// Enter only ever splits one; a move changes nothing. Any other command (a
// cut, a word or line deleted, a selection repeated) is taken to join the
// rows around the selection and to repeat it.
bool PaneEditor::keyMayLengthenRow(const QKeyEvent* e) const {
  if (isReadOnly()) return false;
  // The pasted text's first and last rows join the rows around the
  // selection; the editor makes a paste one step anyway.
  if (e->matches(QKeySequence::Paste)) return true;
  const auto threshold = static_cast<std::int64_t>(softRows().threshold);
  const bool command = (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  const QString text = e->text();
  if (!command && !text.isEmpty() && text[0] >= QChar(u' ') && text[0] != QChar(u'\x7F'))
    return rowBytesAroundSelection() + text.toUtf8().size() > threshold;
  const std::intptr_t caret = sci(B::SCI_GETCURRENTPOS);
  const bool empty = caret == sci(B::SCI_GETANCHOR);
  const std::intptr_t line = sci(B::SCI_LINEFROMPOSITION, caret);
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Escape: return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!command) return false;
      break;
    case Qt::Key_Backspace:
      if (command) break;
      if (!empty) return rowBytesAroundSelection() > threshold;
      return caret == sci(B::SCI_POSITIONFROMLINE, line) && rowBytesAroundSelection(true, false) > threshold;
    case Qt::Key_Delete:
      if (command) break;
      if (!empty) return rowBytesAroundSelection() > threshold;
      return caret == sci(B::SCI_GETLINEENDPOSITION, line) && rowBytesAroundSelection(false, true) > threshold;
    default: break;
  }
  const std::intptr_t selected = sci(B::SCI_GETSELECTIONEND) - sci(B::SCI_GETSELECTIONSTART);
  return rowBytesAroundSelection(true, true) + 2 * selected > threshold;
}

// Only the rows at the edges of the edit can have grown by joining; the rows
// in between came in with the edit, cut already, unless the edit is a
// handful of rows (an indent of selected lines) or `every_line` says the
// editor put them in itself (a drop of its own text).
void PaneEditor::cutLongRowsOfEdit(bool every_line) {
  if (!dirty_) return;
  constexpr std::intptr_t kFewRows = 4096;
  const auto threshold = static_cast<std::intptr_t>(softRows().threshold);
  const std::int64_t from = std::clamp<std::int64_t>(dirty_from_, 0, byteLength());
  const std::int64_t to = std::clamp<std::int64_t>(dirty_to_, from, byteLength());
  const std::intptr_t first = sci(B::SCI_LINEFROMPOSITION, from);
  const std::intptr_t last = sci(B::SCI_LINEFROMPOSITION, to);
  // Lines from the last to the first, so that a cut leaves the places of those before it.
  std::vector<std::intptr_t> lines;
  if (every_line || last - first <= kFewRows) {
    for (std::intptr_t line = last; line >= first; --line) lines.push_back(line);
  } else {
    lines = {last, first};
  }
  auto too_long = [&](std::intptr_t line) {
    return rowEnd(line) - sci(B::SCI_POSITIONFROMLINE, line) > threshold;
  };
  if (std::none_of(lines.begin(), lines.end(), too_long)) return;
  // Not fixed first: a change of the undo collection, which a fix makes,
  // ends the undo action. Soft breaks never go beside a CR or LF byte, which
  // is all a fix changes; it can only split a row in two, never join two.
  countPendingInsertion();
  for (const std::intptr_t line : lines) {
    if (too_long(line)) cutLongRow(sci(B::SCI_POSITIONFROMLINE, line), rowEnd(line));
  }
}

// The row's bytes go out and come back with soft breaks, one replacement;
// the anchor and the caret keep their places in the text, a place where a
// soft break goes staying before it.
void PaneEditor::cutLongRow(std::int64_t start, std::int64_t end) {
  std::vector<std::int64_t> cuts;  // offsets in the row with its soft breaks
  const std::string rows = WithSoftBreaks(storedBytes(start, end), softRows(), &cuts);
  if (cuts.empty()) return;
  auto moved = [&](std::int64_t p) {
    if (p <= start) return p;
    std::int64_t before = 0;
    while (before < static_cast<std::int64_t>(cuts.size()) &&
           cuts[static_cast<std::size_t>(before)] - before < p - start)
      ++before;
    return p + before;
  };
  const std::intptr_t anchor = sci(B::SCI_GETANCHOR);
  const std::intptr_t caret = sci(B::SCI_GETCURRENTPOS);
  cutting_rows_ = true;
  sci(B::SCI_SETTARGETRANGE, start, end);
  sci(B::SCI_REPLACETARGET, rows.size(), reinterpret_cast<std::intptr_t>(rows.data()));
  cutting_rows_ = false;
  sci(B::SCI_SETANCHOR, moved(anchor));
  sci(B::SCI_SETCURRENTPOS, moved(caret));
}

// Backspace after a soft break deletes the character before it, Delete
// before one the character after it, and the arrows never stop on both sides
// of one: the two sides are the same place in the text.
void PaneEditor::stepOverSoftBreak(const QKeyEvent* e) {
  if (soft_breaks_.empty()) return;
  const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
  const bool shift = modifiers == Qt::ShiftModifier;
  if (modifiers != Qt::NoModifier && !shift) return;
  const std::intptr_t caret = sci(B::SCI_GETCURRENTPOS);
  const std::intptr_t anchor = sci(B::SCI_GETANCHOR);
  const bool empty = caret == anchor;
  std::intptr_t to = caret;
  switch (e->key()) {
    case Qt::Key_Backspace:
      if (!shift && empty && softBreakAt(caret - 1)) to = caret - 1;
      break;
    case Qt::Key_Delete:
      if (!shift && empty && softBreakAt(caret)) to = caret + 1;
      break;
    case Qt::Key_Left:
      if ((shift || empty) && softBreakAt(caret - 1)) to = caret - 1;
      break;
    case Qt::Key_Right:
      if ((shift || empty) && softBreakAt(caret)) to = caret + 1;
      break;
    default: return;
  }
  if (to == caret) return;
  if (shift) sci(B::SCI_SETSEL, anchor, to);
  else sci(B::SCI_SETEMPTYSELECTION, to);
}

// The menu of the editor, with Undo and Redo as the history allows them.
void PaneEditor::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  const QList<QAction*> actions = menu->actions();
  if (actions.size() >= 2) {
    actions[0]->setEnabled(!isReadOnly() && canUndo());
    actions[1]->setEnabled(!isReadOnly() && canRedo());
  }
  // Delete (Undo, Redo, -, Cut, Copy, Paste, Delete) removes the selection
  // as the editor does, with the row it joins cut again.
  if (actions.size() >= 7) {
    disconnect(actions[6], &QAction::triggered, this, nullptr);
    connect(actions[6], &QAction::triggered, this, [this] {
      editKeepingRows(rowBytesAroundSelection() > static_cast<std::int64_t>(softRows().threshold),
                      [this] { sci(B::SCI_CLEAR); });
    });
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(e->globalPos());
}

namespace {

// The local files a drag carries (empty for a drag of text).
QStringList DraggedFiles(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace

// A drag of files is taken whole; a drag of text goes to the editor, which
// inserts it at the drop point through fromMimeData.
void PaneEditor::dragEnterEvent(QDragEnterEvent* e) {
  if (DraggedFiles(e->mimeData()).isEmpty()) return QsciScintilla::dragEnterEvent(e);
  e->acceptProposedAction();
}

void PaneEditor::dragMoveEvent(QDragMoveEvent* e) {
  if (DraggedFiles(e->mimeData()).isEmpty()) return QsciScintilla::dragMoveEvent(e);
  e->acceptProposedAction();
}

void PaneEditor::dropEvent(QDropEvent* e) {
  const QStringList paths = DraggedFiles(e->mimeData());
  if (paths.isEmpty()) return dropText(e);
  e->acceptProposedAction();
  QTimer::singleShot(0, this, [this, paths] { emit filesDropped(paths); });
}

// A drop of text from elsewhere with a row too long to show goes in rows,
// selected as the editor selects a drop; one from this editor (a move of its
// own selection) is the editor's, with every row it puts in cut again.
void PaneEditor::dropText(QDropEvent* e) {
  const bool own = e->source() == this;
  if (!own && !isReadOnly() && e->mimeData() != nullptr && canInsertFromMimeData(e->mimeData())) {
    const QPoint point = e->position().toPoint();
    const std::intptr_t at = sci(B::SCI_POSITIONFROMPOINT, point.x(), point.y());
    if (insertInRows(e->mimeData(), at, at, true)) {
      e->acceptProposedAction();
      return;
    }
  }
  editKeepingRows(
      !isReadOnly(), [&] { QsciScintilla::dropEvent(e); }, own);
}

// Copy, cut, drag and the X11 selection give other programs plain text with
// the system's line ends, and the panes the exact text under a type of their own.
QMimeData* PaneEditor::toMimeData(const QByteArray& text, bool rectangular) const {
  const Text model = FromStored(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  const QString plain = ToQString(WithLineEnds(model, PlatformLineEnd()));
  QMimeData* data = QsciScintilla::toMimeData(plain.toUtf8(), rectangular);
  data->setData(kExactTextMimeType, ToQString(model).toUtf8());
  return data;
}

// Paste and drop take the text in stored form; the editor's own conversion
// would turn a lone CR or LF into a line break.
QByteArray PaneEditor::fromMimeData(const QMimeData* source, bool& rectangular) const {
  QsciScintilla::fromMimeData(source, rectangular);  // for the rectangular mark
  const Text text = source->hasFormat(kExactTextMimeType)
                        ? ToText(QString::fromUtf8(source->data(kExactTextMimeType)))
                        : PaneTextFromPlainText(ToText(source->text()));
  const std::string stored = ToStored(text);
  return QByteArray(stored.data(), static_cast<qsizetype>(stored.size()));
}

}  // namespace molvek
