// The main window's Find menu: "Find word" opens the Find window on a pane,
// "Find next" repeats the last search; both find, select and, in replace
// mode, replace through the pure functions of search.h.
#include "workbench/forms/FFrm.h"

#include "workbench/app/Dialogs.h"
#include "workbench/pane/Pane.h"
#include "platform/qt_text.h"
#include "workbench/app/SearchState.h"
#include "workbench/forms/FFind.h"
#include "workbench/text/search.h"

namespace molvek {
namespace {

const QString kFindCaption = QStringLiteral("Find (/Replace)");
const QString kEmptySearchMessage = QStringLiteral("Type the text to find.");

TextSpan SelectionOf(const Pane& pane) { return {pane.selectionStart(), pane.selectionLength()}; }

}  // namespace

void FFrm::OnOpCerc() {
  // The pane that holds the focus in this window, Text1 unless it is Text2.
  const QWidget* focused = focusWidget();
  const bool in_text2 = focused != nullptr && (focused == Text2 || Text2->isAncestorOf(focused));
  ShowFind(in_text2 ? Text2 : Text1);
}

void FFrm::OnCercMes() {
  const SearchState& state = ProgramSearchState();
  if (state.SearchPane == SearchPaneId::None) {
    OnOpCerc();  // nothing searched yet: ask what to find, in the focused pane
    return;
  }
  if (state.SearchText.empty()) {
    ShowFind(SearchPaneWidget());
    return;
  }
  FindAndReplace(state.SearchText, state.MatchCase, state.WholeWord);
}

void FFrm::ShowFind(Pane* pane) {
  SearchState& state = ProgramSearchState();
  const SearchPaneId id = pane == Text2 ? SearchPaneId::Text2 : SearchPaneId::Text1;
  if (state.SearchPane != id) {
    // A range belongs to the pane it was taken from.
    state.Range.reset();
    state.LeftSelection.reset();
  }
  state.SearchPane = id;
  if (!find_form_) {
    auto* form = new FFind(state, this);
    connect(form, &FFind::okClicked, this, &FFrm::OnOkCerc);
    find_form_ = form;
  }
  find_form_->show();
  find_form_->raise();
  find_form_->activateWindow();
}

void FFrm::OnOkCerc() {
  SearchState& state = ProgramSearchState();
  auto* form = qobject_cast<FFind*>(find_form_.data());
  Pane* pane = SearchPaneWidget();
  if (form == nullptr || pane == nullptr) return;
  if (state.SearchText.empty()) {
    dialogs_.ShowMessage(form, kEmptySearchMessage, kFindCaption);
    return;
  }
  if (!form->onSelectionOnly()) {
    state.Range.reset();
    FindAndReplace(state.SearchText, state.MatchCase, state.WholeWord);
    return;
  }
  const SelectionSearch in_selection = SearchInSelection(SelectionOf(*pane), state.Range, state.LeftSelection);
  state.Range = in_selection.range;
  FindAndReplace(state.SearchText, state.MatchCase, state.WholeWord, in_selection.from);
}

void FFrm::FindAndReplace(const Text& text, bool match_case, bool whole_word, std::optional<std::int64_t> from) {
  SearchState& state = ProgramSearchState();
  Pane* pane = SearchPaneWidget();
  if (pane == nullptr) return;
  const std::int64_t start = from.value_or(SelectionOf(*pane).end());
  const auto found = FindInPane(text, pane, match_case, whole_word, start);
  if (!found || !state.ReplaceMode) return;

  // The replace fields of the window, or of the last OK once it is closed.
  auto* form = qobject_cast<FFind*>(find_form_.data());
  const bool form_open = form != nullptr && form->isVisible();
  const ReplaceFields fields = form_open ? form->replaceFields() : state.LastReplaceFields;
  const auto length = static_cast<std::int64_t>(text.size());
  // Read from the found text on: what lies before it is not needed.
  const auto edit = PlanReplacement(*pane->pieces(*found), *found, length, fields, state.Range);
  if (!edit) return;  // the end marker isn't there: the found text stays selected
  pane->setSelection(edit->start, edit->length);
  pane->replaceSelection(edit->inserted);  // one undoable edit
  pane->setSelection(edit->caret, 0);
  if (state.Range) state.Range = RangeAfterEdit(*state.Range, *edit);
  state.LeftSelection = TextSpan{edit->caret, 0};
}

std::optional<std::int64_t> FFrm::FindInPane(const Text& text, Pane* pane, bool match_case, bool whole_word,
                                             std::int64_t from) {
  SearchState& state = ProgramSearchState();
  // The pane's text is read a piece at a time from `from` on, so a find close
  // by costs little however big the pane is.
  const auto found = FindNext(*pane->pieces(from), text, from, {.match_case = match_case, .whole_word = whole_word},
                              state.Range);
  if (!found) {
    QWidget* parent = find_form_ && find_form_->isVisible() ? find_form_.data() : this;
    dialogs_.ShowMessage(parent, ToQString(NotFoundMessage(text, match_case)), ToQString(kNotFoundCaption));
    return std::nullopt;
  }
  const auto length = static_cast<std::int64_t>(text.size());
  pane->setSelection(*found, length);
  pane->setFocus();
  state.LeftSelection = TextSpan{*found, length};
  return found;
}

Pane* FFrm::SearchPaneWidget() const {
  switch (ProgramSearchState().SearchPane) {
    case SearchPaneId::Text1: return Text1;
    case SearchPaneId::Text2: return Text2;
    case SearchPaneId::None: break;
  }
  return nullptr;
}

}  // namespace molvek
