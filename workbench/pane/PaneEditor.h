// The editor widget inside a pane: QScintilla set up for big plain texts.
//
// It holds the pane's text in the stored form of stored_form.h (UTF-8, lone CR
// and lone LF as 0xFE and 0xFF), keeps the pane's counts (UTF-16 units and CR
// characters) up to date from the editor's before-insert and before-delete
// notifications, puts the stored form right around each edit, and emits
// `changed()` once after each change, with the counts already updated.
//
// Settings that keep a keystroke in a 100 MB text well under a millisecond:
// the editor reports only the before-insert/before-delete modifications (the
// others run QScintilla's accessibility code, which counts characters from
// the start of the document on every edit), the editor gets an accessible
// object of its own (PaneAccessible.h; QScintilla's own one counts from the
// start on every paint), and each document is made without style bytes and
// with spare room.
//
// While an accessibility client listens (`QAccessible::isActive()`), the
// editor tells it of each inserted and removed text and of caret and
// selection moves, from the same notifications and the pane's position
// index (position_index.h); otherwise it does nothing for accessibility at all.
#pragma once

#include "workbench/pane/UndoHistory.h"
#include "workbench/pane/position_index.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/text.h"

#include <Qsci/qsciscintilla.h>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace molvek {

class ScintillaLoader;

class PaneEditor : public QsciScintilla {
  Q_OBJECT

 public:
  // The clipboard type under which a copy gives the panes its exact text
  // (lone CRs and LFs kept), as UTF-8; paste prefers it to plain text.
  static constexpr QLatin1String kExactTextMimeType{"application/x-molvek-text"};

  explicit PaneEditor(QWidget* parent = nullptr);
  ~PaneEditor() override;
  PaneEditor(const PaneEditor&) = delete;
  PaneEditor& operator=(const PaneEditor&) = delete;

  // Sends a message to the editor with full-width arguments and result.
  std::intptr_t sci(unsigned int message, std::uintptr_t w = 0, std::intptr_t l = 0) const;

  // Replaces the document by a new one holding `text`; the undo history starts empty.
  void replaceAll(TextView text);
  // The same with the text's bytes already in stored form. Rows too long to
  // show get soft breaks, unless `soft_breaks` gives those the bytes hold
  // already (a copy of another editor's bytes).
  void replaceAllStored(std::string_view stored, const std::vector<std::int64_t>* soft_breaks = nullptr);
  // A new empty document for a whole text, to be filled on any thread
  // through the loader returned, and shown by adoptDocument; room for
  // `bytes` is made at once.
  [[nodiscard]] ScintillaLoader* createLoader(std::size_t bytes);
  // The same made by the returned function where it is called, on any one
  // thread at a time, through an editor of its own that shows nothing, so
  // that the room's zero-filling is not on the GUI thread (some 80 ms for
  // 100 MB). It calls into that editor: the caller makes sure it still
  // lives (the function is called while this editor lives).
  [[nodiscard]] std::function<ScintillaLoader*()> loaderMakerApart(std::size_t bytes);
  // Replaces the document by the one `filled` holds (`units` units and
  // `crs` CR characters, soft breaks at `soft_breaks`, and bytes whose
  // checkpoints `positions` holds already), as replaceAll does; takes over
  // its reference.
  void adoptDocument(ScintillaLoader* filled, std::int64_t units, std::int64_t crs,
                     std::vector<std::int64_t> soft_breaks, PositionIndex positions);
  // A document that leaves the editor with nothing else holding it (no
  // history, or one that drops it) is let go of on a thread of its own.
  // How many have been so far, and a wait until all are (for tests).
  [[nodiscard]] static int documentsLetGoApart();
  static void waitForDocumentsLetGo();
  // Replaces the bytes [from, to) by `text` as one undoable edit and puts the
  // caret after it; returns that position.
  std::int64_t replaceRange(std::int64_t from, std::int64_t to, TextView text);
  // Appends `text` at the end as one undoable edit; the caret stays.
  void append(TextView text);

  // UTF-16 units and CR characters of the text.
  [[nodiscard]] std::int64_t unitCount();
  [[nodiscard]] std::int64_t crCount();
  // The last two units of the text (0 where it is shorter).
  void lastTwoUnits(char16_t& second_last, char16_t& last) const;

  [[nodiscard]] std::int64_t byteLength() const;
  // The byte positions of the soft breaks (stored_form.h), in order: the
  // document holds them, the text does not.
  [[nodiscard]] const std::vector<std::int64_t>& softBreaks() const { return soft_breaks_; }
  // The stored bytes of the whole text, without soft breaks.
  [[nodiscard]] std::string storedText() const;
  // Where soft breaks go, for every editor (tests make rows of small texts).
  static void setSoftRows(SoftRows rows);
  [[nodiscard]] static SoftRows softRows();
  // Bytes between the position index's checkpoints, for the documents made
  // from now on (tests make them near).
  static void setPositionBlock(std::int64_t bytes);
  [[nodiscard]] static std::int64_t positionBlock();
  [[nodiscard]] const PositionIndex& positionIndex() const { return positions_; }
  // An empty index for the documents made from now on, and one cut elsewhere
  // on the bytes the editor holds now, taken in place of its own.
  [[nodiscard]] static PositionIndex newPositionIndex();
  void usePositionIndex(PositionIndex index) { positions_ = std::move(index); }
  // The stored bytes [from, to), valid until the next change; they hold the
  // soft breaks.
  [[nodiscard]] std::string_view storedBytes(std::int64_t from, std::int64_t to) const;
  // The text of the stored bytes [from, to).
  [[nodiscard]] Text textOf(std::int64_t from, std::int64_t to) const;

  // Units before byte position `position`, and the byte position after
  // `units` units (clamped to the text; inside a surrogate pair, the start of
  // that character). Both work from the pane's own index (position_index.h),
  // walking at most one block of it.
  [[nodiscard]] std::int64_t unitsBefore(std::int64_t position);
  [[nodiscard]] std::int64_t positionOfUnits(std::int64_t units);
  // The editor's lines [first, last] that show the line of the text at byte
  // `position`: one line, or the rows of a line cut by soft breaks.
  struct Lines {
    std::intptr_t first = 0;
    std::intptr_t last = 0;
  };
  [[nodiscard]] Lines linesOfTextLine(std::int64_t position) const;

  // ---- undo
  // Whole-text replacements become steps of `history` (none: they can't be undone).
  void setUndoHistory(UndoHistory* history);
  // Undo and redo the editor's own edits first, then the history's steps.
  void undo() override;
  void redo() override;
  // A text with a row too long to show goes in with rows.
  void paste() override;
  // The X11 selection's text pasted at `point` of the viewport, as a middle
  // click pastes it, when it holds a row too long to show: in rows, one
  // undoable edit; false (and nothing done) for any other text.
  bool pasteSelectionInRows(const QMimeData* selection, QPoint point);
  // The editor's own cut and removal of the selection, with the row they
  // join cut again when it gets too long.
  void cut() override;
  void removeSelectedText() override;
  [[nodiscard]] bool canUndo() const;
  [[nodiscard]] bool canRedo() const;

  // For the history: the current document with another reference, and how to show it again.
  [[nodiscard]] HeldDocument holdDocument();
  // Shows a held document in place of the current one, taking over its reference.
  void showDocument(const HeldDocument& held);
  void releaseDocument(const HeldDocument& held);
  [[nodiscard]] bool canUndoOwn() const;
  [[nodiscard]] bool canRedoOwn() const;
  // About what the editor's own history of the current document holds.
  [[nodiscard]] std::int64_t ownUndoBytes() const { return own_undo_bytes_; }
  void forgetOwnUndo();
  void detachHistory() { history_ = nullptr; }

  // Font family, size (fractional points), bold and italic for all the text.
  void applyFont(const QFont& font);

  // Held while the pane or an event changes the text: when the outermost
  // scope ends, the edits are settled and `changed()` is emitted once.
  class EditScope {
   public:
    explicit EditScope(PaneEditor& editor);
    ~EditScope();
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

   private:
    QPointer<PaneEditor> editor_;
  };

 signals:
  void changed();
  void mouseReleased();
  // Local files were dropped on the editor, in the order given; sent after
  // the drop has finished, so the drag source is not held while they open.
  void filesDropped(const QStringList& paths);

 protected:
  bool event(QEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
  QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;

 private:
  // Marks the text as changed, so that the outermost scope emits `changed()`
  // even when the edit left the bytes as they were.
  void markChanged() { changed_ = true; }
  // The current document, held for the history when there is one.
  std::optional<HeldDocument> holdForHistory();
  void recordReplaced(std::optional<HeldDocument> previous);
  void configureView();
  void configureDocument();
  void newDocument(std::size_t bytes);
  // Shows the document `loader` made in place of the current one, taking
  // over its reference.
  void showNewDocument(ScintillaLoader* loader);
  // Fills the new document through `insert`, with no undo and no fix-ups.
  void loadNewDocument(const std::function<void()>& insert);
  // The new document's whole text is in: its own history starts empty.
  void startNewText();
  // The byte at `position`, or -1 outside the document.
  [[nodiscard]] int byteAt(std::int64_t position) const;
  // Inserts `text` at byte `position` in pieces; returns the position after it.
  std::int64_t insertPieces(std::int64_t position, TextView text);
  // Whether the byte at `position` is a soft break.
  [[nodiscard]] bool softBreakAt(std::int64_t position) const;
  void shiftSoftBreaksForInsertion(std::int64_t position, std::int64_t length);
  void shiftSoftBreaksForDeletion(std::int64_t position, std::int64_t length);
  std::int64_t noteSoftBreaksIn(std::int64_t position, std::string_view bytes);
  // The offsets of the soft breaks in [from, to), from `from`.
  [[nodiscard]] std::vector<std::size_t> softBreaksWithin(std::int64_t from, std::int64_t to) const;
  // Moves the caret over a soft break it stands next to, so that the key
  // acts on the character on the far side of it.
  void stepOverSoftBreak(const QKeyEvent* e);
  // Pastes a text with a row too long to show in rows; false for any other.
  bool pasteInRows();
  // A text dropped from elsewhere, in rows when it holds a row too long to show.
  void dropText(QDropEvent* e);
  // Puts the text of `source` in place of the bytes [from, to) in rows, as
  // one undoable edit, when it holds a row too long to show; the caret goes
  // after it, with the text selected when `select_it`. False, and nothing
  // done, for any other text.
  bool insertInRows(const QMimeData* source, std::intptr_t from, std::intptr_t to, bool select_it);
  // Runs an edit of the editor's own (a key, a drop, a paste), and when
  // `may_lengthen` says it may leave a row too long to show, cuts that row
  // again within the same undo step.
  void editKeepingRows(bool may_lengthen, const std::function<void()>& edit, bool every_line = false);
  // Whether a key may leave a row longer than the threshold.
  [[nodiscard]] bool keyMayLengthenRow(const QKeyEvent* e) const;
  // The bytes of the row that the selection's removal leaves (the start of
  // its first row and the end of its last), with the row before or after
  // it joined on too.
  [[nodiscard]] std::int64_t rowBytesAroundSelection(bool row_before = false, bool row_after = false) const;
  // Cuts the rows that the edits since the last settle left too long, as
  // part of the current undo step.
  void cutLongRowsOfEdit(bool every_line = false);
  void cutLongRow(std::int64_t start, std::int64_t end);
  [[nodiscard]] std::int64_t rowEnd(std::intptr_t line) const;

  void onModified(int position, int type, const char* text, int length, int lines_added, int line, int fold_now,
                  int fold_before, int token, int annotation_lines);
  void countPendingInsertion();
  void markInserted(std::int64_t position, std::int64_t length);
  void markDeleted(std::int64_t position, std::int64_t length);
  void extendDirty(std::int64_t from, std::int64_t to);
  void noteOwnUndo(std::int64_t bytes);
  void fixStoredForm();
  void moveCaretOutOfBreaks(std::intptr_t anchor, std::intptr_t caret);
  void settle();
  void postSettle();

  // Accessibility events, while a client listens: changes are noted as the
  // notifications come (the offsets before the edit, the removed text while
  // it is there) and sent once the change has settled.
  void noteInsertion(std::int64_t position, std::int64_t length);
  void noteRemoval(std::int64_t position, std::int64_t length);
  void noteInsertedText();
  void sendTextChanges();
  void onUpdateUi(int updated);
  void steadyCaretOnLongLines();
  void moveGapToCaretSoon();
  void moveGapToCaret();

  using DirectFunction = std::intptr_t (*)(void*, unsigned int, std::uintptr_t, std::intptr_t);
  DirectFunction direct_function_ = nullptr;
  void* direct_pointer_ = nullptr;

  // The editor that makes loaders for loaderMakerApart, once asked for.
  std::unique_ptr<QsciScintillaBase> loader_maker_;
  // The current document as the loader it was made by (none for the
  // editor's first, empty one).
  ScintillaLoader* loader_ = nullptr;
  std::int64_t units_ = 0;
  std::int64_t crs_ = 0;
  std::vector<std::int64_t> soft_breaks_;  // byte positions, in order
  // An insertion announced but not yet counted: its bytes are read at the
  // next notification or when the change settles, once they are in place.
  bool insertion_pending_ = false;
  std::int64_t insertion_position_ = 0;
  std::int64_t insertion_length_ = 0;
  bool insertion_loaded_ = false;  // part of a whole text: its soft breaks are known
  // Byte positions [dirty_from_, dirty_to_] whose stored form may be wrong.
  bool dirty_ = false;
  std::int64_t dirty_from_ = 0;
  std::int64_t dirty_to_ = 0;
  bool loading_ = false;       // a whole text in stored form goes into a new document
  bool fixing_ = false;        // our own fix-ups run: counts don't change
  bool cutting_rows_ = false;  // soft breaks go into a row: the text stays
  bool composing_ = false;     // an input method shows a composition
  bool pane_edit_ = false;     // the change came through the pane, which places the caret
  bool changed_ = false;
  UndoHistory* history_ = nullptr;
  std::int64_t own_undo_bytes_ = 0;
  // Edits since the last settle that were not an undo or redo, and the bytes
  // they added to the editor's own history.
  bool user_edited_ = false;
  std::int64_t user_undo_bytes_ = 0;
  bool replaying_ = false;  // an undo or redo of the editor's own history runs
  // Units before byte positions; kept through every edit, cut as positions
  // are asked for. The editor's own UTF-16 line index is never made: built
  // on the first position asked for, it took 0.6 s for 100 MB.
  PositionIndex positions_;
  int scope_depth_ = 0;
  std::intptr_t blink_period_ = 0;  // the caret's own period, in ms
  bool settle_posted_ = false;
  // Where the editor's buffer gap is, as far as this editor moved it (-1:
  // not known), and whether a move to the caret is posted.
  std::int64_t gap_at_ = -1;
  bool gap_move_posted_ = false;

  struct TextChange {
    bool inserted = false;
    std::int64_t offset = 0;    // units before the change
    std::int64_t position = 0;  // an insertion's bytes, read once they are in place
    std::int64_t length = 0;
    Text text;
  };
  std::vector<TextChange> text_changes_;
  bool insertion_noted_ = false;  // the last change is an insertion whose text is still to read
  // The caret and anchor last told to a client, as bytes (-1: none told yet).
  std::intptr_t told_caret_ = -1;
  std::intptr_t told_anchor_ = -1;
};

}  // namespace molvek
