/*
 * Answers Qt's accessibility calls by translating between UTF-16 unit offsets and the editor's
 * byte positions. For reading around an offset, `resolved` checks it, `segmentAt` picks a
 * half-open range of units, and `answer` reports its bounds and reads its text through `unitsIn`.
 * Nothing is cached: count, caret and selection are asked of the editor at every call, so an
 * offset holds only until the text changes. The edits meet in `replaceText`. The free functions
 * register the factory and route events to one shared listener or to Qt.
 */
#include "workbench/pane/PaneAccessible.h"

#include "platform/qt_text.h"
#include "workbench/pane/PaneEditor.h"

#include <QAccessible>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace molvek {
namespace {

using B = QsciScintillaBase;

// Words and sentences are looked for this many units either side of the
// offset, within its line: a line of 100 MB is not read whole for a word.
constexpr std::int64_t kBoundaryWindow = 4096;

// The offset Qt's text interfaces use for the caret.
constexpr int kCaretOffset = -2;

// Offsets are 64-bit inside and int at Qt's interface. A count of 3,000,000,000 becomes
// 2,147,483,647 here; a plain cast would turn it negative, which callers read as no offset.
int ToOffset(std::int64_t units) { return static_cast<int>(std::min<std::int64_t>(units, INT_MAX)); }

// Lone CR and LF are characters inside their line: a boundary finder, which
// would end a sentence at each, sees a space there (one unit for one).
void HideLoneBreaks(QString& units) {
  for (qsizetype i = 0; i < units.size(); ++i) {
    // "a\rb\r\n" becomes "a b\r\n": the first CR has no LF after it, the second has.
    const bool pair = units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n';
    if (pair) {
      // Steps over the LF of the pair, which the next pass would otherwise take for a lone one.
      ++i;
    } else if (units[i] == u'\r' || units[i] == u'\n') {
      units[i] = u' ';
    }
  }
}

QAccessibleInterface* PaneAccessibleFactory(const QString& class_name, QObject* object) {
  // Qt asks once for each class name in the object's hierarchy, so matching the exact name is what
  // makes the downcast valid. Null for another name lets Qt go on to other factories and base
  // classes.
  if (class_name == QLatin1String(PaneEditor::staticMetaObject.className()) && object && object->isWidgetType())
    return new PaneAccessible(static_cast<PaneEditor*>(object));
  return nullptr;
}

PaneAccessibilityListener listener = nullptr;

}  // namespace

bool PaneAccessibilityListens() { return listener != nullptr || QAccessible::isActive(); }

void TellPaneAccessibility(QAccessibleEvent& event) {
  // Only the event's address is passed on and nothing here prolongs its life, so a listener must
  // copy what it wants to keep.
  if (listener) listener(&event);
  else QAccessible::updateAccessibility(&event);
}

void SetPaneAccessibilityListener(PaneAccessibilityListener new_listener) { listener = new_listener; }

void InstallPaneAccessibility() {
  // The initialiser of a local static runs once, on the first call, so later editors don't
  // register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(PaneAccessibleFactory);
    return true;
  }();
  (void)installed;
}

PaneAccessible::PaneAccessible(PaneEditor* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

void* PaneAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Each cast moves the pointer to the matching base subobject before it becomes `void*`. The
  // caller casts it straight back to that interface, so returning a bare `this` would give it the
  // wrong address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PaneAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  const bool read_only = editor()->isReadOnly();
  state.multiLine = true;
  state.selectableText = true;
  state.readOnly = read_only;
  state.editable = !read_only;
  return state;
}

QString PaneAccessible::text(QAccessible::Text kind) const {
  QString own = QAccessibleWidget::text(kind);
  const QWidget* pane = editor()->parentWidget();
  // Only the name and the description fall back on the pane; another kind keeps the widget's own
  // answer, even if empty.
  if (!own.isEmpty() || !pane) return own;
  if (kind == QAccessible::Name) return pane->accessibleName();
  if (kind == QAccessible::Description) return pane->accessibleDescription();
  return own;
}

// The constructor takes nothing but a PaneEditor, which is what the cast rests on.
PaneEditor* PaneAccessible::editor() const { return static_cast<PaneEditor*>(widget()); }

std::int64_t PaneAccessible::count() const { return editor()->unitCount(); }

std::int64_t PaneAccessible::resolved(int offset) const {
  const std::int64_t units = offset == kCaretOffset ? cursorPosition() : offset;
  // The offset just past the last unit is valid, as the caret can stand there: with 10 units, 10
  // stays 10, while 11 and -1 both give -1.
  return units < 0 || units > count() ? -1 : units;
}

// The editor converts only boundaries between characters: an edge inside a
// surrogate pair goes to the start of that character. The bytes read reach
// one unit past the end, which takes in the whole of a pair the end splits.
QString PaneAccessible::unitsIn(Range range) const {
  PaneEditor* pane_editor = editor();
  const std::int64_t units = count();
  const std::int64_t start = std::clamp<std::int64_t>(range.start, 0, units);
  // Clamping the end to no less than the start makes a reversed range empty. The {-1, -1} of a
  // failed lookup becomes {0, 0} and reads as no text.
  const std::int64_t end = std::clamp<std::int64_t>(range.end, start, units);
  if (start == end) return {};
  // Take "a", a surrogate pair at units 1 and 2, then "b". For {2, 3}, `from` is the pair's start,
  // so `before` is 1 and the substring begins at 2 - 1 = 1, the low half. For {1, 2}, converting 2
  // itself would land on the pair's start and read nothing; converting 3 reads the whole pair.
  const std::int64_t from = pane_editor->positionOfUnits(start);
  const std::int64_t before = pane_editor->unitsBefore(from);
  const Text read = pane_editor->textOf(from, pane_editor->positionOfUnits(end + 1));
  return ToQString(
      TextView(read).substr(static_cast<std::size_t>(start - before), static_cast<std::size_t>(end - start)));
}

// One character: a surrogate pair is one, whichever of its units is asked.
PaneAccessible::Range PaneAccessible::characterAt(std::int64_t offset) const {
  const std::int64_t units = count();
  if (offset >= units) return {units, units};
  // Three units are enough to decide. With a pair at 4 and 5, asking for 5 reads 4 to 7, finds a
  // low half at index 1 with its high half before it, and gives {4, 6}. CR and LF count as one
  // character each.
  const std::int64_t base = std::max<std::int64_t>(offset - 1, 0);
  const QString around = unitsIn({base, std::min(offset + 2, units)});
  const auto i = static_cast<qsizetype>(offset - base);
  if (around[i].isHighSurrogate() && i + 1 < around.size() && around[i + 1].isLowSurrogate())
    return {offset, offset + 2};
  if (around[i].isLowSurrogate() && i > 0 && around[i - 1].isHighSurrogate()) return {offset - 1, offset + 1};
  return {offset, offset + 1};
}

// The line of the text, with the CR LF that ends it (all its rows, when the
// pane shows it cut into rows); at the very end of the text, the last line.
PaneAccessible::Range PaneAccessible::lineAt(std::int64_t offset) const {
  PaneEditor* pane_editor = editor();
  const PaneEditor::Lines lines = pane_editor->linesOfTextLine(pane_editor->positionOfUnits(offset));
  const std::int64_t start = pane_editor->unitsBefore(pane_editor->sci(B::SCI_POSITIONFROMLINE, lines.first));
  // The end is where the next line starts, so the CR LF is included. In "ab\r\ncd", offset 1 gives
  // {0, 4} and offset 6 gives {4, 6}.
  const std::int64_t end =
      lines.last + 1 < pane_editor->sci(B::SCI_GETLINECOUNT)
          ? pane_editor->unitsBefore(pane_editor->sci(B::SCI_POSITIONFROMLINE, lines.last + 1))
          : count();
  return {start, end};
}

PaneAccessible::Range PaneAccessible::segmentAt(std::int64_t offset,
                                                QAccessible::TextBoundaryType boundary_type) const {
  switch (boundary_type) {
    case QAccessible::CharBoundary: return characterAt(offset);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return lineAt(offset);
    // The whole text is one segment, so the text before and the text after it come out empty.
    case QAccessible::NoBoundary: return {0, count()};
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: break;
  }
  const std::int64_t units = count();
  if (offset >= units) return {units, units};
  const Range line = lineAt(offset);
  // Clipping to the line keeps a word from running over a CR LF. At offset 10,000 of a
  // 100,000-unit line starting at 0, the window is {5904, 14096}; a longer word is cut at the
  // window's edge.
  const Range window{std::max(line.start, offset - kBoundaryWindow), std::min(line.end, offset + kBoundaryWindow)};
  QString around = unitsIn(window);
  HideLoneBreaks(around);
  QTextBoundaryFinder finder(boundary_type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                        : QTextBoundaryFinder::Sentence,
                             around);
  finder.setPosition(static_cast<qsizetype>(offset - window.start));
  // This must come before the search for the end, because it moves the finder to the segment's
  // start. In "one two", offset 5 goes back to 4 and then on to 7. An offset already on a boundary
  // starts its own segment, so the space at 3 gives {3, 4}.
  qsizetype start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
  if (start < 0) start = 0;
  qsizetype end = finder.toNextBoundary();
  // The finder returns -1 when it has no further boundary; the window's edge stands in.
  if (end < 0) end = around.size();
  return {window.start + start, window.start + end};
}

// The bounds are reported as given, while `unitsIn` clamps its own copy: {-1, -1} tells the client
// there is no such offset and comes with empty text.
QString PaneAccessible::answer(Range range, int* start_offset, int* end_offset) const {
  *start_offset = ToOffset(range.start);
  *end_offset = ToOffset(range.end);
  return unitsIn(range);
}

// ---- text

int PaneAccessible::characterCount() const { return ToOffset(count()); }

QString PaneAccessible::text(int start_offset, int end_offset) const {
  return unitsIn({start_offset, end_offset});
}

QString PaneAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                                     int* end_offset) const {
  const std::int64_t at = resolved(offset);
  if (at < 0) return answer({-1, -1}, start_offset, end_offset);
  return answer(segmentAt(at, boundary_type), start_offset, end_offset);
}

QString PaneAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary_type,
                                         int* start_offset, int* end_offset) const {
  const std::int64_t at = resolved(offset);
  if (at < 0) return answer({-1, -1}, start_offset, end_offset);
  const std::int64_t start = segmentAt(at, boundary_type).start;
  if (start == 0) return answer({0, 0}, start_offset, end_offset);
  // The unit just before this segment belongs to the previous one. In "one two", offset 5 lies in
  // {4, 7}, so unit 3 is looked up and the space {3, 4} is the answer.
  return answer(segmentAt(start - 1, boundary_type), start_offset, end_offset);
}

QString PaneAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary_type, int* start_offset,
                                        int* end_offset) const {
  const std::int64_t at = resolved(offset);
  if (at < 0) return answer({-1, -1}, start_offset, end_offset);
  const std::int64_t end = segmentAt(at, boundary_type).end;
  const std::int64_t units = count();
  if (end >= units) return answer({units, units}, start_offset, end_offset);
  // Ranges are half-open, so `end` is already the first unit of the next segment.
  return answer(segmentAt(end, boundary_type), start_offset, end_offset);
}

// One font and colour for the whole text: no attributes, one run.
QString PaneAccessible::attributes(int, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = characterCount();
  return {};
}

// ---- caret and selection

int PaneAccessible::cursorPosition() const {
  return ToOffset(editor()->unitsBefore(editor()->sci(B::SCI_GETCURRENTPOS)));
}

void PaneAccessible::setCursorPosition(int position) {
  editor()->sci(B::SCI_GOTOPOS, editor()->positionOfUnits(position));
}

int PaneAccessible::selectionCount() const { return editor()->sci(B::SCI_GETSELECTIONEMPTY) != 0 ? 0 : 1; }

void PaneAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
  *start_offset = 0;
  *end_offset = 0;
  // The zeros written above stay as the answer when there is nothing selected or the index isn't
  // 0.
  if (selection_index != 0 || selectionCount() == 0) return;
  *start_offset = ToOffset(editor()->unitsBefore(editor()->sci(B::SCI_GETSELECTIONSTART)));
  *end_offset = ToOffset(editor()->unitsBefore(editor()->sci(B::SCI_GETSELECTIONEND)));
}

// A second selection replaces the first: the pane has only one.
void PaneAccessible::addSelection(int start_offset, int end_offset) { setSelection(0, start_offset, end_offset); }

void PaneAccessible::removeSelection(int selection_index) {
  if (selection_index != 0) return;
  // Collapses the selection onto the caret, whichever end of it that is.
  editor()->sci(B::SCI_SETEMPTYSELECTION, editor()->sci(B::SCI_GETCURRENTPOS));
}

// The caret goes to the end offset, which may lie before the start.
void PaneAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
  if (selection_index != 0) return;
  PaneEditor* pane_editor = editor();
  const std::int64_t anchor = pane_editor->positionOfUnits(start_offset);
  const std::int64_t caret = pane_editor->positionOfUnits(end_offset);
  pane_editor->sci(B::SCI_SETSEL, anchor, caret);
  // The second argument has priority, so when the range is too big for the view the caret's end is
  // the one shown.
  pane_editor->sci(B::SCI_SCROLLRANGE, anchor, caret);
}

// ---- places on screen

// The width is the distance to the next character on the same line, or half
// the line's height where there is none (a line end, the end of the text).
QRect PaneAccessible::characterRect(int offset) const {
  const std::int64_t at = resolved(offset);
  if (at < 0) return {};
  PaneEditor* pane_editor = editor();
  const std::int64_t position = pane_editor->positionOfUnits(at);
  const std::intptr_t line = pane_editor->sci(B::SCI_LINEFROMPOSITION, position);
  const auto x = static_cast<int>(pane_editor->sci(B::SCI_POINTXFROMPOSITION, 0, position));
  const auto y = static_cast<int>(pane_editor->sci(B::SCI_POINTYFROMPOSITION, 0, position));
  const auto height = static_cast<int>(pane_editor->sci(B::SCI_TEXTHEIGHT, line));
  const std::intptr_t next = pane_editor->sci(B::SCI_POSITIONAFTER, position);
  int width = height / 2;
  // Stepping over a CR LF lands on another line, and at the end of the text the position doesn't
  // advance; both keep the half-height width. The minimum of 1 covers a next character drawn at
  // the same x or further left.
  if (next > position && pane_editor->sci(B::SCI_LINEFROMPOSITION, next) == line)
    width = std::max(1, static_cast<int>(pane_editor->sci(B::SCI_POINTXFROMPOSITION, 0, next)) - x);
  return {pane_editor->viewport()->mapToGlobal(QPoint(x, y)), QSize(width, height)};
}

int PaneAccessible::offsetAtPoint(const QPoint& point) const {
  PaneEditor* pane_editor = editor();
  const QPoint local = pane_editor->viewport()->mapFromGlobal(point);
  // This call gives a negative position when no character is near the point, which is passed on as
  // -1.
  const std::intptr_t position = pane_editor->sci(B::SCI_POSITIONFROMPOINTCLOSE, local.x(), local.y());
  return position < 0 ? -1 : ToOffset(pane_editor->unitsBefore(position));
}

void PaneAccessible::scrollToSubstring(int start_index, int end_index) {
  PaneEditor* pane_editor = editor();
  // The start goes second, as the position with priority, so it stays visible when the substring
  // doesn't fit.
  pane_editor->sci(B::SCI_SCROLLRANGE, pane_editor->positionOfUnits(end_index),
                   pane_editor->positionOfUnits(start_index));
}

// ---- edits

void PaneAccessible::deleteText(int start_offset, int end_offset) { replaceText(start_offset, end_offset, {}); }

void PaneAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void PaneAccessible::replaceText(int start_offset, int end_offset, const QString& text) {
  PaneEditor* pane_editor = editor();
  if (pane_editor->isReadOnly()) return;
  // Reversed offsets mean the same range: 7 and 3 replace units 3 to 7. Both positions are worked
  // out before the edit, which would shift the later one.
  const std::int64_t from = pane_editor->positionOfUnits(std::min(start_offset, end_offset));
  const std::int64_t to = pane_editor->positionOfUnits(std::max(start_offset, end_offset));
  pane_editor->replaceRange(from, to, ToText(text));
}

}  // namespace molvek
