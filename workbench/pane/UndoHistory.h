// The undo history of whole-text steps, shared by the panes of a window.
//
// A step is made when a pane's whole text is replaced (an operation's
// result, "New", a big text opened into an empty pane): the document that
// held the old text is kept as it is, not copied, and undoing the step puts
// it back in place, with its own history of typed edits. Edits within a
// document (typing, a paste, a replacement of the selection, an append) stay
// in the editor's own history, so the two together undo in the order the
// changes were made: the editor's edits of the current document first, then
// the whole-text step before them.
//
// The kept documents and the editors' own histories of all the panes
// together hold at most `limit()` bytes: past it, the oldest steps go first.
// A change too big to be kept at all is still made, and `changeNotKept`
// says that it can't be undone.
#pragma once

#include <QObject>

#include "workbench/pane/position_index.h"

#include <cstdint>
#include <vector>

namespace molvek {

class PaneEditor;
class ScintillaLoader;

// A document of an editor, out of view, with what the editor needs to show
// it again as it was.
struct HeldDocument {
  std::intptr_t document = 0;  // one reference of its own
  // The same document as the loader it was made by, through which any
  // thread may let go of it (none for the editor's first, empty one).
  ScintillaLoader* loader = nullptr;
  std::int64_t bytes = 0;
  std::int64_t units = 0;
  std::int64_t crs = 0;
  std::vector<std::int64_t> soft_breaks;  // of the editor's document
  std::int64_t own_undo_bytes = 0;        // what the editor's history of this document holds, about
  PositionIndex positions;
  std::intptr_t anchor = 0;
  std::intptr_t caret = 0;
  std::intptr_t first_line = 0;
  std::intptr_t x_offset = 0;
};

class UndoHistory : public QObject {
  Q_OBJECT

 public:
  static constexpr std::int64_t kDefaultLimit = std::int64_t{1} << 30;

  explicit UndoHistory(QObject* parent = nullptr);
  ~UndoHistory() override;
  UndoHistory(const UndoHistory&) = delete;
  UndoHistory& operator=(const UndoHistory&) = delete;

  [[nodiscard]] std::int64_t limit() const { return limit_; }
  // A smaller limit drops the oldest steps at once.
  void setLimit(std::int64_t bytes);
  // What the history holds now, in bytes.
  [[nodiscard]] std::int64_t heldBytes() const;

  // The whole-text steps made while a group lives are undone and redone
  // together, in every pane that is at that step.
  class Group {
   public:
    explicit Group(UndoHistory& history);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    UndoHistory& history_;
    std::uint64_t outer_;
  };

  // ---- for the editors
  void attach(PaneEditor& editor);
  void detach(PaneEditor& editor);
  // The editor's whole text was replaced; `previous` held it.
  void recordReplaced(PaneEditor& editor, HeldDocument previous);
  // The editor's current document was edited (not by undo or redo): the
  // steps ahead of it are gone, and its own history grew by `undo_bytes`.
  void noteEdited(PaneEditor& editor, std::int64_t undo_bytes);
  [[nodiscard]] bool canUndo(const PaneEditor& editor) const;
  [[nodiscard]] bool canRedo(const PaneEditor& editor) const;
  // The step before (after) the editor's current document, with the same
  // step of the other panes of its group.
  void undo(PaneEditor& editor);
  void redo(PaneEditor& editor);

 signals:
  // The change just made is larger than the limit and can't be undone.
  void changeNotKept();

 private:
  struct Step {
    std::uint64_t serial = 0;
    std::uint64_t group = 0;
    HeldDocument document;
  };
  struct Track {
    PaneEditor* editor = nullptr;
    std::vector<Step> undo;  // the last is the next to undo
    std::vector<Step> redo;  // the last is the next to redo
  };

  Track* trackOf(const PaneEditor& editor);
  [[nodiscard]] const Track* trackOf(const PaneEditor& editor) const;
  void replay(PaneEditor& editor, std::vector<Step> Track::*from, std::vector<Step> Track::*to,
              bool (PaneEditor::*own_first)() const);
  // Moves the last step of `from` onto `to`, the editor's document swapped with the step's.
  static void swapStep(Track& track, std::vector<Step>& from, std::vector<Step>& to);
  void release(Track& track, Step& step);
  void clearRedo(Track& track);
  // Drops the oldest steps until the history fits; says so when `newest` had to go.
  void fitLimit(std::uint64_t newest);
  std::uint64_t dropOldestStep();

  std::int64_t limit_ = kDefaultLimit;
  std::vector<Track> tracks_;
  std::uint64_t serial_ = 0;
  std::uint64_t group_ = 0;  // the group that new steps join, 0 for none
};

}  // namespace molvek
