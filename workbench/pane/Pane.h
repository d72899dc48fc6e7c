// The pane adapter: a text pane as every operation sees it.
//
// Text goes in and out in CR LF form as UTF-16; positions, selection start
// and selection length count UTF-16 units, a CR LF as two. A lone CR or lone
// LF is an ordinary character: it is kept, shown visibly inside its line, and
// never turned into a line break. The widget underneath (QScintilla, which
// stores UTF-8 bytes) is touched by nothing else.
//
// The character count and the line count (`CountLines`) follow every change
// incrementally, so a keystroke in a 100 MB pane does not rescan the text.
#pragma once

#include "workbench/pane/position_index.h"
#include "workbench/text/text.h"
#include "workbench/text/text_pieces.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace molvek {

class PaneDocument;
class PaneEditor;
class UndoHistory;

class Pane : public QWidget {
  Q_OBJECT

 public:
  // A text of this many characters or more, appended to an empty pane, goes
  // in as a new document.
  static constexpr std::size_t kNewDocumentUnits = std::size_t{1} << 20;

  explicit Pane(QWidget* parent = nullptr);
  ~Pane() override;

  // The whole text.
  [[nodiscard]] Text text() const;
  // The text read in pieces, without a copy of the whole; reading is quickest
  // from `near` on. Valid until the next change of the text.
  [[nodiscard]] std::unique_ptr<TextPieces> pieces(std::int64_t near = 0) const;
  // Replaces the whole text, as an operation writes its result; the caret
  // goes to the start. With an undo history, that is one step of it.
  void setText(TextView text);
  // A new document for this pane's whole text, which a job fills where it
  // runs (PaneDocument.h); made here, on the GUI thread.
  // `bytes`: about how many bytes it will hold, made room for at once (a
  // document that grows copies itself each time it does).
  [[nodiscard]] std::shared_ptr<PaneDocument> makeDocument(std::size_t bytes = 0);
  // The same with its room made where the job first fills it, by a call
  // that `guard` runs (a job's guard runs it only while the pane lives:
  // OperationRunner::ReadInPlace), not here: making the room zero-fills it.
  using RoomGuard = std::function<void(const std::function<void()>& make)>;
  [[nodiscard]] std::shared_ptr<PaneDocument> makeDocumentApart(std::size_t bytes, RoomGuard guard);
  // Shows a filled document in place of the text, as setText does.
  void setDocument(PaneDocument& document);
  // An empty index of positions (position_index.h) for a job to cut where it
  // runs, on the bytes of this pane's text or of a document it fills; the
  // pane takes it in place of its own while it shows exactly those bytes,
  // so that a position far into a new text costs no count from the start.
  [[nodiscard]] static PositionIndex newPositionIndex();
  void usePositionIndex(PositionIndex index);
  // The same with the text of `other`, copied as the editor holds it.
  void setTextOf(const Pane& other);
  // Appends at the end, in one change: one undoable edit, or, for a text of a
  // million characters or more into an empty pane, the same as setText.
  void appendText(TextView text);
  // The same for a text given as its UTF-8 bytes (valid UTF-8, in CR LF
  // form), which it takes over: a big text into an empty pane goes in
  // without being widened to UTF-16 and narrowed again.
  void appendUtf8(std::string utf8);

  // A copy of the bytes the editor holds for the text (stored_form.h): a
  // third of the whole text in UTF-16 for a writer that needs only its bytes.
  [[nodiscard]] std::string storedBytes() const;
  // The same bytes in place, without a copy, and those of the selection:
  // valid, and unmoved, until the text changes, so another thread may read
  // them while the pane is read-only and nothing else changes it.
  [[nodiscard]] std::string_view storedView() const;
  [[nodiscard]] std::string_view selectedStoredView() const;
  // Whether those bytes hold soft breaks (the rows of a long line,
  // stored_form.h), which are not the text's.
  [[nodiscard]] bool hasSoftBreaks() const;

  // Number of characters (UTF-16 units, CR LF as two).
  [[nodiscard]] std::int64_t length() const;
  // `CountLines` of the text.
  [[nodiscard]] std::int64_t lineCount() const;

  // Selection: start is the number of characters before it (0-based).
  [[nodiscard]] std::int64_t selectionStart() const;
  [[nodiscard]] std::int64_t selectionLength() const;
  [[nodiscard]] Text selectedText() const;
  // Selects `length` characters after `start` (clamped to the text) and scrolls to show them.
  void setSelection(std::int64_t start, std::int64_t length);
  // Replaces the selection (or inserts at the caret) as one undoable edit;
  // the caret ends after the inserted text.
  void replaceSelection(TextView text);

  // Undo and redo: the pane's own edits (typing, pastes, replacements of the
  // selection, appends), and the steps of the whole text in `history`,
  // which the panes of a window share. Without one, a whole-text
  // replacement can't be undone.
  void setUndoHistory(UndoHistory* history);
  void undo();
  void redo();
  [[nodiscard]] bool canUndo() const;
  [[nodiscard]] bool canRedo() const;

  // The pane's font: family and point size.
  [[nodiscard]] QFont paneFont() const;
  void setPaneFont(const QFont& font);

  // The widget that takes the keyboard focus and mouse (for tests that type or click).
  [[nodiscard]] QWidget* editorWidget() const;

 signals:
  // After every change of the text, by typing or through this adapter; the
  // counts are already up to date.
  void textChanged();
  // A mouse button was released over the pane.
  void mouseReleased();
  // Local files were dropped on the pane, in the order given (the pane's text is unchanged).
  void filesDropped(const QStringList& paths);

 private:
  PaneEditor* editor_ = nullptr;  // a child widget, owned by Qt
  QFont font_;
};

}  // namespace molvek
