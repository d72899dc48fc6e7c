#include "workbench/pane/Pane.h"

#include "platform/codec.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/pane/PaneEditor.h"
#include "workbench/pane/stored_form.h"
#include "workbench/text/counters.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace molvek {
namespace {

using B = QsciScintillaBase;

// The size the panes start with, the first entry of the Fonts menu.
constexpr double kStartPointSize = 8.25;

constexpr std::size_t kBigText = Pane::kNewDocumentUnits;

}  // namespace

Pane::Pane(QWidget* parent) : QWidget(parent), editor_(new PaneEditor(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  setFocusProxy(editor_);
  connect(editor_, &PaneEditor::changed, this, &Pane::textChanged);
  connect(editor_, &PaneEditor::mouseReleased, this, &Pane::mouseReleased);
  connect(editor_, &PaneEditor::filesDropped, this, &Pane::filesDropped);
  QFont font = QApplication::font();
  font.setPointSizeF(kStartPointSize);
  setPaneFont(font);
}

// The editor outlives this part of the pane by a little: the events it gets
// while Qt deletes it must not reach the pane's signals.
Pane::~Pane() { disconnect(editor_, nullptr, this, nullptr); }

Text Pane::text() const {
  const std::int64_t units = editor_->unitCount();
  Text text(static_cast<std::size_t>(units), u'\0');
  const std::int64_t bytes = editor_->byteLength();
  const auto* stored = static_cast<const char*>(editor_->SendScintillaPtrResult(B::SCI_GETCHARACTERPOINTER));
  text.resize(DecodeStored(std::string_view(stored, static_cast<std::size_t>(bytes)), text.data()));
  return text;
}

std::unique_ptr<TextPieces> Pane::pieces(std::int64_t near) const {
  const std::int64_t bytes = editor_->byteLength();
  const std::int64_t position = editor_->positionOfUnits(near);
  const StoredPlace place{static_cast<std::size_t>(position), editor_->unitsBefore(position)};
  const auto* stored = static_cast<const char*>(editor_->SendScintillaPtrResult(B::SCI_GETCHARACTERPOINTER));
  return std::make_unique<StoredPieces>(std::string_view(stored, static_cast<std::size_t>(bytes)),
                                        editor_->unitCount(), place);
}

void Pane::setText(TextView text) { editor_->replaceAll(text); }

std::shared_ptr<PaneDocument> Pane::makeDocument(std::size_t bytes) {
  return std::make_shared<PaneDocument>(editor_->createLoader(bytes), PaneEditor::softRows(),
                                        PaneEditor::positionBlock());
}

std::shared_ptr<PaneDocument> Pane::makeDocumentApart(std::size_t bytes, RoomGuard guard) {
  std::function<ScintillaLoader*()> make = editor_->loaderMakerApart(bytes);
  auto guarded = [make = std::move(make), guard = std::move(guard)] {
    ScintillaLoader* loader = nullptr;
    guard([&] { loader = make(); });
    return loader;
  };
  return std::make_shared<PaneDocument>(PaneDocument::LoaderMaker(std::move(guarded)), PaneEditor::softRows(),
                                        PaneEditor::positionBlock());
}

void Pane::setDocument(PaneDocument& document) {
  const std::int64_t units = document.Units();
  const std::int64_t crs = document.Crs();
  std::vector<std::int64_t> soft_breaks = document.TakeSoftBreaks();
  PositionIndex positions = document.TakePositions();
  editor_->adoptDocument(document.TakeLoader(), units, crs, std::move(soft_breaks), std::move(positions));
}

PositionIndex Pane::newPositionIndex() { return PaneEditor::newPositionIndex(); }
void Pane::usePositionIndex(PositionIndex index) { editor_->usePositionIndex(std::move(index)); }

void Pane::setTextOf(const Pane& other) {
  if (&other == this) return;
  const std::string_view stored = other.editor_->storedBytes(0, other.editor_->byteLength());
  editor_->replaceAllStored(stored, &other.editor_->softBreaks());
}

void Pane::setUndoHistory(UndoHistory* history) { editor_->setUndoHistory(history); }
void Pane::undo() { editor_->undo(); }
void Pane::redo() { editor_->redo(); }
bool Pane::canUndo() const { return editor_->canUndo(); }
bool Pane::canRedo() const { return editor_->canRedo(); }

void Pane::appendText(TextView text) {
  // A big text into an empty pane goes as a new document: much faster than an
  // undoable append, and undo would hold a second copy of it.
  if (length() == 0 && text.size() >= kBigText) {
    setText(text);
    return;
  }
  editor_->append(text);
}

void Pane::appendUtf8(std::string utf8) {
  // A text never has more units than bytes, so only a big one is counted.
  if (length() == 0 && utf8.size() >= kBigText && DecodedLength(utf8, Encoding::kUtf8) >= kBigText &&
      StoreUtf8InPlace(utf8)) {
    editor_->replaceAllStored(utf8);
    return;
  }
  std::optional<Text> text = TryDecodeUtf8(utf8);
  if (!text) text = DecodeWindows1252(utf8);  // not UTF-8 after all: no byte is lost
  utf8 = std::string();                       // a big text is not held twice
  appendText(*text);
}

// The whole buffer is made one block (its gap moved to the end, once), so
// that no later read of a range moves it again while the text stays as it is.
std::string_view Pane::storedView() const {
  const auto* stored = static_cast<const char*>(editor_->SendScintillaPtrResult(B::SCI_GETCHARACTERPOINTER));
  return {stored, static_cast<std::size_t>(editor_->byteLength())};
}

std::string_view Pane::selectedStoredView() const {
  const std::string_view whole = storedView();
  const auto from = static_cast<std::size_t>(editor_->sci(B::SCI_GETSELECTIONSTART));
  const auto to = static_cast<std::size_t>(editor_->sci(B::SCI_GETSELECTIONEND));
  return whole.substr(from, to - from);
}

bool Pane::hasSoftBreaks() const { return !editor_->softBreaks().empty(); }

std::string Pane::storedBytes() const { return editor_->storedText(); }

std::int64_t Pane::length() const { return editor_->unitCount(); }

std::int64_t Pane::lineCount() const {
  char16_t second_last = 0;
  char16_t last = 0;
  editor_->lastTwoUnits(second_last, last);
  return CountLinesFrom(editor_->crCount(), editor_->unitCount(), second_last, last);
}

std::int64_t Pane::selectionStart() const { return editor_->unitsBefore(editor_->sci(B::SCI_GETSELECTIONSTART)); }

std::int64_t Pane::selectionLength() const {
  return editor_->unitsBefore(editor_->sci(B::SCI_GETSELECTIONEND)) - selectionStart();
}

Text Pane::selectedText() const {
  return editor_->textOf(editor_->sci(B::SCI_GETSELECTIONSTART), editor_->sci(B::SCI_GETSELECTIONEND));
}

void Pane::setSelection(std::int64_t start, std::int64_t length) {
  const std::int64_t units = editor_->unitCount();
  start = std::clamp<std::int64_t>(start, 0, units);
  length = std::clamp<std::int64_t>(length, 0, units - start);
  const std::int64_t anchor = editor_->positionOfUnits(start);
  const std::int64_t caret = length == 0 ? anchor : editor_->positionOfUnits(start + length);
  editor_->sci(B::SCI_SETSEL, anchor, caret);
  editor_->sci(B::SCI_SCROLLRANGE, anchor, caret);
}

void Pane::replaceSelection(TextView text) {
  editor_->replaceRange(editor_->sci(B::SCI_GETSELECTIONSTART), editor_->sci(B::SCI_GETSELECTIONEND), text);
}

QFont Pane::paneFont() const { return font_; }

void Pane::setPaneFont(const QFont& font) {
  font_ = font;
  editor_->applyFont(font);
}

QWidget* Pane::editorWidget() const { return editor_; }

}  // namespace molvek
