// The main window's Find menu: "Find word" opens the Find window on a pane,
// "Find next" repeats the last search. Both hand the pane to the find session
// (find_session.h), which finds, selects and replaces; this file only picks
// the pane, reads the Find window and shows what the session says. On a pane
// bigger than the runner's threshold the session runs on the runner's worker
// over a snapshot of the pane (deferred_find.h), and what it selected and
// replaced is made on the pane once it is done; a big edit of "Replace all"
// is made there too, into a new document that the pane then only shows.
#include "workbench/forms/FFrm.h"

#include "platform/qt_text.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/OperationRunner.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/job_texts.h"
#include "workbench/forms/FFind.h"
#include "workbench/forms/center_on_screen.h"
#include "workbench/forms/translated_captions.h"
#include "workbench/pane/Pane.h"
#include "workbench/pane/PaneDocument.h"
#include "workbench/text/deferred_find.h"
#include "workbench/text/find_session.h"

#include <algorithm>
#include <memory>

namespace molvek {
namespace {

// A pane as the find session sees it.
class PaneText final : public SearchableText {
 public:
  explicit PaneText(Pane& pane) : pane_(pane) {}

  [[nodiscard]] std::unique_ptr<TextPieces> Pieces(std::int64_t near) const override { return pane_.pieces(near); }
  [[nodiscard]] TextSpan Selection() const override { return {pane_.selectionStart(), pane_.selectionLength()}; }
  void Select(TextSpan span) override { pane_.setSelection(span.start, span.length); }
  void ReplaceSelection(TextView text) override { pane_.replaceSelection(text); }  // one undoable edit

 private:
  Pane& pane_;
};

// Where a job that fills a document for the pane cut the position index of
// the pane's text (position_index.h): up to the end of the edit's span. A
// position that far into a text costs a count from its start, a tenth of a
// second for 100 MB, on the GUI thread otherwise. The document comes with
// the checkpoints of its whole text.
struct EditPositions {
  PositionIndex before = Pane::newPositionIndex();
};

// The pane, with the session's one edit made by showing `document`, which a
// job filled with the pane's text after it, when it did (EditIntoDocument):
// inserting and recording a big edit holds the GUI thread for seconds, a
// document is shown in a tenth of one. The old text becomes a step of the
// undo history, with the caret where the undo of an edit leaves it, after
// the replaced text; the caret goes where the edit leaves it.
class EditedPaneText final : public SearchableText {
 public:
  EditedPaneText(Pane& pane, std::shared_ptr<PaneDocument> document, std::shared_ptr<EditPositions> positions)
      : pane_(pane), text_(pane), document_(std::move(document)), positions_(std::move(positions)) {
    if (document_ && document_->Loaded()) pane_.usePositionIndex(std::move(positions_->before));
  }

  [[nodiscard]] std::unique_ptr<TextPieces> Pieces(std::int64_t near) const override { return text_.Pieces(near); }
  [[nodiscard]] TextSpan Selection() const override { return text_.Selection(); }
  void Select(TextSpan span) override { text_.Select(span); }
  void ReplaceSelection(TextView text) override {
    if (!document_ || !document_->Loaded()) {
      text_.ReplaceSelection(text);
      return;
    }
    // `text` was let go of on the worker (DeferredText::ForgetEditText); the
    // document holds the units it had.
    const TextSpan replaced = text_.Selection();
    const std::int64_t inserted = document_->Units() - (pane_.length() - replaced.length);
    pane_.setSelection(UndoCaret(replaced), 0);
    pane_.setDocument(*document_);
    document_.reset();
    pane_.setSelection(replaced.start + inserted, 0);
  }

 private:
  // Where the undo of the edit of `replaced` leaves the caret: after the
  // replaced text, and after the LF of a line break whose CR it ends on
  // (the edit takes in the whole line break).
  [[nodiscard]] std::int64_t UndoCaret(TextSpan replaced) const {
    const std::int64_t end = replaced.End();
    if (end == 0) return end;
    const std::unique_ptr<TextPieces> pieces = pane_.pieces(end - 1);
    const TextPiece around = pieces->Read(end - 1, end + 1);
    const TextView units = TextView(around.units).substr(static_cast<std::size_t>(end - 1 - around.start));
    return units.starts_with(u"\r\n") ? end + 1 : end;
  }

  Pane& pane_;
  PaneText text_;
  std::shared_ptr<PaneDocument> document_;
  std::shared_ptr<EditPositions> positions_;
};

// Fills `document` with the pane's text after the session's edit, for an edit
// whose old or new span is longer than `threshold` units; leaves it empty
// for any other (EditedPaneText then makes the edit on the pane).
void EditIntoDocument(PaneDocument& document, EditPositions& positions, const PaneRead& pane,
                      const DeferredText& session, std::int64_t threshold) {
  const std::optional<DeferredEdit> edit = session.Edit();
  if (!edit) return;
  const auto inserted = static_cast<std::int64_t>(edit->inserted.size());
  if (std::max(edit->replaced.length, inserted) <= threshold) return;
  const TextSpan replaced = edit->replaced;
  const auto from = static_cast<std::size_t>(pane.CutPositions(positions.before, replaced.start));
  const auto to = static_cast<std::size_t>(pane.CutPositions(positions.before, replaced.End()));
  // One more: the undo's caret may go after the LF of a line break (UndoCaret).
  (void)pane.CutPositions(positions.before, replaced.End() + 1);
  std::string stored = pane.Copy();
  // Without soft breaks the copy holds the pane's bytes, and their positions.
  const PaneDocument::ByteSpan bytes = stored.size() == pane.Bytes()
                                           ? PaneDocument::ByteSpan{from, to}
                                           : PaneDocument::SpanOfUnits(stored, replaced.start, replaced.length);
  document.LoadReplaced(std::move(stored), bytes, edit->inserted);
}

// Lets go of what a job read of the pane when the job ends, however it ends:
// on the worker, so that a long read's buffer is not freed on the GUI thread.
struct LetGoAtEnd {
  LentPieces& text;
  ~LetGoAtEnd() { text.LetGo(); }
};

}  // namespace

void FFrm::OnOpCerc() {
  // The pane that holds the focus in this window, Text1 unless it is Text2.
  const QWidget* focused = focusWidget();
  const bool in_text2 = focused != nullptr && (focused == Text2 || Text2->isAncestorOf(focused));
  ShowFind(in_text2 ? Text2 : Text1);
}

void FFrm::OnCercMes() {
  FindSession session(program_.Search);
  switch (session.NextStep()) {
    case FindNextStep::kChoosePane: OnOpCerc(); return;
    case FindNextStep::kAskForText: ShowFind(searchPaneWidget()); return;
    case FindNextStep::kSearch: break;
  }
  Pane* pane = searchPaneWidget();
  // The replace fields of the window, or of the last OK once it is closed.
  const auto* form = qobject_cast<FFind*>(find_form_.data());
  const bool form_open = form != nullptr && form->isVisible();
  const ReplaceFields fields = form_open ? form->replaceFields() : program_.Search.LastReplaceFields;
  runFind(pane, ToQString(kFindCaption),
          [fields](FindSession& session, SearchableText& text) { return session.Next(text, fields); });
}

void FFrm::ShowFind(Pane* pane) {
  FindSession(program_.Search).SearchIn(pane == Text2 ? SearchPaneId::kText2 : SearchPaneId::kText1);
  if (!find_form_) {
    auto* form = new FFind(program_.Search, this);
    if (TranslateCaptions(*form, program_.Tools.folders)) {
      form->adjustSize();
      CenterOnScreen(form);
    }
    connect(form, &FFind::okClicked, this, &FFrm::OnOkCerc);
    connect(form, &FFind::replaceAllClicked, this, &FFrm::OnBtRplAll);
    find_form_ = form;
  }
  find_form_->show();
  find_form_->raise();
  find_form_->activateWindow();
}

void FFrm::OnOkCerc() {
  const auto* form = qobject_cast<FFind*>(find_form_.data());
  Pane* pane = searchPaneWidget();
  if (form == nullptr || pane == nullptr) return;
  runFind(pane, ToQString(kFindCaption), [request = form->request()](FindSession& session, SearchableText& text) {
    return session.Ok(text, request);
  });
}

// "Replace all": one edit of the pane; the count is shown in a message box.
void FFrm::OnBtRplAll() {
  const auto* form = qobject_cast<FFind*>(find_form_.data());
  Pane* pane = searchPaneWidget();
  if (form == nullptr || pane == nullptr) return;
  runFind(
      pane, QStringLiteral("Replace all"),
      [request = form->request()](FindSession& session, SearchableText& text) {
        return session.ReplaceAll(text, request);
      },
      true);
}

void FFrm::runFind(Pane* pane, const QString& label, const FindStep& step, bool whole_text) {
  if (pane->length() <= runner_->threshold()) {
    FindSession session(program_.Search);
    PaneText text(*pane);
    showFindResult(pane, step(session, text));
    return;
  }
  // The worker searches the pane's own bytes (the pane is read-only while it
  // runs) with a copy of the search state; Cancel takes the bytes back first.
  const TextSpan selection{pane->selectionStart(), pane->selectionLength()};
  auto lent = std::make_shared<LentPieces>(pane->pieces(selection.start));
  auto snapshot = std::make_shared<DeferredText>(lent, selection);
  auto state = std::make_shared<SearchState>(program_.Search);
  // For a big edit, the pane's new text as a document, made from its bytes
  // (read in place as the search's are) and the edit. Made without room:
  // making room zero-fills it here, 80 ms for 100 MB; the worker's one
  // addition of the whole text makes it there (LoadReplaced).
  std::shared_ptr<PaneDocument> document;
  std::shared_ptr<EditPositions> positions;
  if (whole_text) {
    document = pane->makeDocument();
    positions = std::make_shared<EditPositions>();
  }
  const PaneRead bytes = PaneRead::WholeText(*pane);
  const QPointer<Pane> target(pane);
  runner_->runText(
      this, label, pane->length(),
      [step, snapshot, state, lent, document, positions, bytes, threshold = runner_->threshold()] {
        const LetGoAtEnd let_go{*lent};
        FindSession session(*state);
        FindResult result = step(session, *snapshot);
        lent->LetGo();  // the text read for the search is not needed any more
        if (document) EditIntoDocument(*document, *positions, bytes, *snapshot, threshold);
        // Freed here: on the GUI thread a 200 MB text takes some 30 ms to free.
        if (document && document->Loaded()) snapshot->ForgetEditText();
        return result;
      },
      [this, target, snapshot, state, document, positions](const FindResult& result) {
        if (!target) return;
        EditedPaneText text(*target, document, positions);
        snapshot->ApplyTo(text);
        program_.Search = *state;
        showFindResult(target, result);
      },
      [lent] { lent->Revoke(); });
}

void FFrm::showFindResult(Pane* pane, const FindResult& result) {
  if (result.found) pane->setFocus();
  if (result.message) {
    QWidget* parent = find_form_ && find_form_->isVisible() ? find_form_.data() : this;
    dialogs_.ShowMessage(parent, ToQString(result.message->text), ToQString(result.message->caption));
  }
}

Pane* FFrm::searchPaneWidget() const {
  switch (program_.Search.SearchPane) {
    case SearchPaneId::kText1: return Text1;
    case SearchPaneId::kText2: return Text2;
    case SearchPaneId::kNone: break;
  }
  return nullptr;
}

}  // namespace molvek
