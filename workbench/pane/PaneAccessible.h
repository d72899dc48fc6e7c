// The accessible object of a pane's editor: what a screen reader reads.
//
// Offsets are the pane's own: UTF-16 units of the text in CR LF form, as
// `Pane::text()` gives it, a CR LF as two. Lone CR and lone LF are the
// characters they are (U+000D, U+000A) inside their line, as the pane shows
// them: only a CR LF pair ends a line, a paragraph or a sentence.
//
// Every answer comes from the pane's position index (position_index.h) and
// the stored bytes of the lines it touches, never from counting the text from
// its start, so asking at the end of a 100 MB text costs what asking at its
// start does.
// QScintilla's own accessible object counts from the start on every paint;
// `InstallPaneAccessibility` makes sure it is never made for a pane.
#pragma once

#include <QAccessibleWidget>

#include <cstdint>

namespace molvek {

class PaneEditor;

class PaneAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
 public:
  explicit PaneAccessible(PaneEditor* editor);

  void* interface_cast(QAccessible::InterfaceType type) override;
  [[nodiscard]] QAccessible::State state() const override;
  // Name and description: the editor's own, or else those of the pane that
  // holds it, which the windows name (the editor is what takes the focus).
  using QAccessibleWidget::text;
  [[nodiscard]] QString text(QAccessible::Text kind) const override;

  // Text: an offset of -2 stands for the caret, as for Qt's own text widgets.
  [[nodiscard]] int characterCount() const override;
  [[nodiscard]] QString text(int start_offset, int end_offset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                       int* end_offset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                           int* end_offset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                          int* end_offset) const override;
  QString attributes(int offset, int* start_offset, int* end_offset) const override;

  // Caret and selection: the pane has one selection, empty or not.
  [[nodiscard]] int cursorPosition() const override;
  void setCursorPosition(int position) override;
  [[nodiscard]] int selectionCount() const override;
  void selection(int selection_index, int* start_offset, int* end_offset) const override;
  void addSelection(int start_offset, int end_offset) override;
  void removeSelection(int selection_index) override;
  void setSelection(int selection_index, int start_offset, int end_offset) override;

  // Places on screen (global coordinates).
  [[nodiscard]] QRect characterRect(int offset) const override;
  [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int start_index, int end_index) override;

  // Edits, each one undoable step; nothing in a read-only pane.
  void deleteText(int start_offset, int end_offset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int start_offset, int end_offset, const QString& text) override;

 private:
  // Units [start, end) of the text.
  struct Range {
    std::int64_t start = 0;
    std::int64_t end = 0;
  };

  [[nodiscard]] PaneEditor* editor() const;
  [[nodiscard]] std::int64_t count() const;
  [[nodiscard]] QString unitsIn(Range range) const;
  [[nodiscard]] Range characterAt(std::int64_t offset) const;
  [[nodiscard]] Range lineAt(std::int64_t offset) const;
  [[nodiscard]] Range segmentAt(std::int64_t offset, QAccessible::TextBoundaryType boundary_type) const;
  QString answer(Range range, int* start_offset, int* end_offset) const;
  // The offset asked for, with -2 as the caret; -1 when it lies outside the text.
  [[nodiscard]] std::int64_t resolved(int offset) const;
};

// Gives every PaneEditor a PaneAccessible; idempotent. Must run before the
// first editor is shown (the editor's constructor calls it): Qt asks the
// factories for the most-derived class first, so QScintilla's own object is
// never made.
void InstallPaneAccessibility();

// Whether the panes tell of their changes: while an accessibility client is
// active (`QAccessible::isActive()`), or while a listener is set.
[[nodiscard]] bool PaneAccessibilityListens();
// Sends a pane's event to the listener if one is set, else to Qt's clients.
void TellPaneAccessibility(QAccessibleEvent& event);
// A listener that takes the panes' events in place of Qt (nullptr: none).
// For the window tests: the offscreen platform has no accessibility of its
// own, so Qt never reports a client there and drops every event.
using PaneAccessibilityListener = void (*)(QAccessibleEvent* event);
void SetPaneAccessibilityListener(PaneAccessibilityListener listener);

}  // namespace molvek
