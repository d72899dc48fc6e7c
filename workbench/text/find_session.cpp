/*
 * Searches a pane for plain text or a pattern, replaces what it finds, and keeps the state that
 * lets a later search carry on. Ok and ReplaceAll first copy the request into the shared
 * SearchState, while Next runs on the state as it stands. Ok and Next meet in FindFrom, which
 * hands patterns to FindPatternFrom; ReplaceAll gets a single edit from PlanAll. Each path reads
 * the text and plans its edit before changing the pane, which DeferredText depends on, as it
 * cannot be read after an edit. A successful path also stores its final selection in
 * LeftSelection.
 */
#include "workbench/text/find_session.h"

#include "workbench/text/pattern_search.h"
#include "workbench/text/regex.h"

#include <string>

namespace molvek {

Text ReplacedCountMessage(std::int64_t count) {
  const std::string n = std::to_string(count);
  // The digits are plain ASCII, so each char widens to one UTF-16 unit unchanged.
  return Text(n.begin(), n.end()) + (count == 1 ? u" occurrence replaced." : u" occurrences replaced.");
}

void FindSession::SearchIn(SearchPaneId pane) {
  // Both spans are positions in the old pane's text and would mark unrelated text in another.
  // Choosing the same pane again keeps them.
  if (state_.SearchPane != pane) {
    state_.Range.reset();
    state_.LeftSelection.reset();
  }
  state_.SearchPane = pane;
}

FindNextStep FindSession::NextStep() const {
  // The pane is checked first, so search text left in the state never leads to a search without a
  // pane.
  if (state_.SearchPane == SearchPaneId::kNone) return FindNextStep::kChoosePane;
  if (state_.SearchText.empty()) return FindNextStep::kAskForText;
  return FindNextStep::kSearch;
}

// `on_selection_only` is not copied: Ok and ReplaceAll turn it into Range, and through Range a
// later Next keeps to the same part of the text.
void FindSession::TakeRequest(const FindRequest& request) {
  state_.MatchCase = request.options.match_case;
  state_.WholeWord = request.options.whole_word;
  state_.SearchText = request.search_text;
  state_.ReplaceMode = request.replace_mode;
  state_.RegexMode = request.regex;
  state_.LastReplaceFields = request.replace_fields;
}

FindResult FindSession::Ok(SearchableText& text, const FindRequest& request) {
  TakeRequest(request);
  // The request is already taken here, so an empty text replaces the earlier one and NextStep no
  // longer answers kSearch. Range and the pane's selection stay as they were.
  if (state_.SearchText.empty()) return {.message = FindMessage{Text(kEmptySearchMessage), Text(kFindCaption)}};
  if (!request.on_selection_only) {
    state_.Range.reset();
    return FindFrom(text, text.Selection().End(), request.replace_fields);
  }
  const SelectionSearch in_selection = SearchInSelection(text.Selection(), state_.Range, state_.LeftSelection);
  state_.Range = in_selection.range;
  return FindFrom(text, in_selection.from, request.replace_fields);
}

FindResult FindSession::Next(SearchableText& text, const ReplaceFields& fields) {
  return FindFrom(text, text.Selection().End(), fields);
}

FindMessage FindSession::NotFound() const {
  // A pattern is shown as typed: lowering it would change what it says.
  const Text shown = state_.RegexMode ? state_.SearchText : NotFoundMessage(state_.SearchText, state_.MatchCase);
  return {shown, Text(kNotFoundCaption)};
}

FindResult FindSession::FindFrom(SearchableText& text, std::int64_t from, const ReplaceFields& fields) {
  if (state_.RegexMode) return FindPatternFrom(text, from, fields);
  const TextView what = state_.SearchText;
  // The text is read a piece at a time from `from` on, so a find close by
  // costs little however big the text is.
  const auto found = FindNext(*text.Pieces(from), what, from,
                              {.match_case = state_.MatchCase, .whole_word = state_.WholeWord}, state_.Range);
  if (!found) return {.message = NotFound()};
  // "one" found at 4 gives the span {4, 3}; if it stays selected, the following Next searches from
  // 7.
  const TextSpan span{*found, static_cast<std::int64_t>(what.size())};
  text.Select(span);
  state_.LeftSelection = span;
  // If Replace makes no edit, the selection and LeftSelection set above stand, and the result
  // still counts as found.
  if (state_.ReplaceMode) Replace(text, *found, fields);
  return {.found = true, .message = std::nullopt};
}

FindResult FindSession::FindPatternFrom(SearchableText& text, std::int64_t from, const ReplaceFields& fields) {
  try {
    const Regex regex(state_.SearchText, !state_.MatchCase);
    // The reader must live as long as `whole` is used, because the units may lie in its own
    // buffer, as with a long read of LentPieces.
    const auto pieces = text.Pieces(0);
    const TextPiece whole = pieces->Read(0, pieces->Size());
    const auto found = FindNextPattern(whole.units, regex, from, state_.Range);
    if (!found) return {.message = NotFound()};
    // Planned before anything changes, so that a bad replacement changes nothing.
    std::optional<ReplaceEdit> edit;
    if (state_.ReplaceMode) edit = PlanPatternReplacement(whole.units, regex, *found, fields, state_.Range);
    text.Select(*found);
    state_.LeftSelection = *found;
    if (edit) MakeEdit(text, *edit);
    return {.found = true, .message = std::nullopt};
  } catch (const RegexError& error) {
    return {.message = FindMessage{error.Message(), Text(kFindCaption)}};
  }
}

FindSession::PlannedReplaceAll FindSession::PlanAll(TextView whole, const ReplaceFields& fields) const {
  PlannedReplaceAll planned;
  if (!state_.RegexMode) {
    planned.all =
        PlanReplaceAll(whole, state_.SearchText, {.match_case = state_.MatchCase, .whole_word = state_.WholeWord},
                       fields, state_.Range);
  } else {
    try {
      planned.all =
          PlanPatternReplaceAll(whole, Regex(state_.SearchText, !state_.MatchCase), fields, state_.Range);
    } catch (const RegexError& error) {
      planned.message = FindMessage{error.Message(), Text(kFindCaption)};
      // Returning here keeps the pattern's own message from being overwritten by NotFound below.
      return planned;
    }
  }
  if (!planned.all) planned.message = NotFound();
  return planned;
}

FindResult FindSession::ReplaceAll(SearchableText& text, const FindRequest& request) {
  TakeRequest(request);
  const TextView what = state_.SearchText;
  if (what.empty()) return {.message = FindMessage{Text(kEmptySearchMessage), Text(kFindCaption)}};
  if (request.on_selection_only) {
    // Only the range is needed, not the position to search from, since every occurrence inside it
    // is replaced.
    state_.Range = SearchInSelection(text.Selection(), state_.Range, state_.LeftSelection).range;
  } else {
    state_.Range.reset();
  }
  // Every occurrence may be anywhere: the text is read as one piece.
  const auto pieces = text.Pieces(0);
  const TextPiece whole = pieces->Read(0, pieces->Size());
  const PlannedReplaceAll planned = PlanAll(whole.units, request.replace_fields);
  if (!planned.all) return {.message = planned.message};
  const auto& all = planned.all;
  text.Select({all->edit.start, all->edit.length});
  text.ReplaceSelection(all->edit.inserted);  // one undoable edit
  TextSpan left{all->edit.caret, 0};
  if (state_.Range) {
    // The range still counts in positions of the text before the edit, so it is adjusted before
    // being selected.
    state_.Range = RangeAfterEdit(*state_.Range, all->edit);
    left = *state_.Range;
  }
  text.Select(left);
  state_.LeftSelection = left;
  return {.found = true, .message = FindMessage{ReplacedCountMessage(all->count), Text(kFindCaption)}};
}

void FindSession::Replace(SearchableText& text, std::int64_t found, const ReplaceFields& fields) {
  // Only the plain search comes here, so the match is as long as the search text; a pattern's
  // match can differ in length and goes straight to MakeEdit.
  const auto length = static_cast<std::int64_t>(state_.SearchText.size());
  // Read from the found text on: what lies before it is not needed.
  const auto edit = PlanReplacement(*text.Pieces(found), found, length, fields, state_.Range);
  if (!edit) return;  // the end marker isn't there: the found text stays selected
  MakeEdit(text, *edit);
}

void FindSession::MakeEdit(SearchableText& text, const ReplaceEdit& edit) {
  text.Select({edit.start, edit.length});
  text.ReplaceSelection(edit.inserted);
  // The empty selection at the caret is where the following Next starts searching.
  text.Select({edit.caret, 0});
  if (state_.Range) state_.Range = RangeAfterEdit(*state_.Range, edit);
  state_.LeftSelection = TextSpan{edit.caret, 0};
}

}  // namespace molvek
