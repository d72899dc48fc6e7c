// The find session: what "Find word", OK in the Find window and "Find next"
// do to a pane, kept apart from the windows so that it runs on any text that
// can be searched, selected and edited.
//
// The session works on `SearchState`, the search state of the whole run,
// and on the pane as a `SearchableText`. The windows read their controls
// into a `FindRequest`, call the session and show the message it returns.
//
//   SearchState state;
//   FindSession session(state);
//   session.SearchIn(SearchPaneId::kText1);
//   session.Ok(pane, {.search_text = u"one"});   // selects the next "one"
//   session.Next(pane, {});                      // and the one after it
#pragma once

#include "workbench/text/search.h"
#include "workbench/text/text.h"
#include "workbench/text/text_pieces.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace molvek {

// What the session needs of a pane: its text, its selection, and one edit.
class SearchableText {
 public:
  virtual ~SearchableText() = default;

  // The text read in pieces, quickest from `near` on.
  [[nodiscard]] virtual std::unique_ptr<TextPieces> Pieces(std::int64_t near) const = 0;
  [[nodiscard]] virtual TextSpan Selection() const = 0;
  virtual void Select(TextSpan span) = 0;
  // The selection becomes `text`, as one undoable edit.
  virtual void ReplaceSelection(TextView text) = 0;
};

// The pane that OK and Find next search, chosen by "Find word".
enum class SearchPaneId { kNone, kText1, kText2 };

// The search state of the whole run: what "Find word" and "Find next" search
// for, and where. It outlives the Find window; closing the window keeps it.
struct SearchState {
  Text SearchText;           // `IdMot` at the last OK, not trimmed
  bool MatchCase = false;    // follows "Case sensitive"
  bool WholeWord = false;    // follows "Whole word only"
  bool ReplaceMode = false;  // "replace with" at the last OK
  bool RegexMode = false;    // follows "Regular expression": SearchText is a pattern
  SearchPaneId SearchPane = SearchPaneId::kNone;

  // The replace fields at the last OK, for a Find next after the window was
  // closed (it comes back with its fields empty).
  ReplaceFields LastReplaceFields;

  // "On selection only": the range the search keeps to in `SearchPane`, and
  // the selection that the last find or replacement left there.
  std::optional<TextSpan> Range;
  std::optional<TextSpan> LeftSelection;
};

// The Find window's fields at OK.
struct FindRequest {
  Text search_text;                // `IdMot`, as typed
  SearchOptions options;           // "Case sensitive", "Whole word only"
  bool replace_mode = false;       // "replace with"
  ReplaceFields replace_fields;    // `EdRpl`, `IdFi`, `IdRF`
  bool on_selection_only = false;  // "On selection only"
  bool regex = false;              // "Regular expression"
};

// A message box for the user.
struct FindMessage {
  Text text;
  Text caption;
  friend bool operator==(const FindMessage&, const FindMessage&) = default;
};

inline constexpr TextView kFindCaption = u"Find (/Replace)";
inline constexpr TextView kEmptySearchMessage = u"Type the text to find.";

// The message after "Replace all" replaced `count` occurrences (1 or more).
[[nodiscard]] Text ReplacedCountMessage(std::int64_t count);

// What an OK or a Find next did.
struct FindResult {
  // The search text was found and is selected (or, in replace mode, was
  // replaced where the end marker allowed it): the pane takes the focus.
  bool found = false;
  std::optional<FindMessage> message;  // to show, when there is one
};

// With "Regular expression", the search text is a pattern (pattern_search.h):
// the selection is the match, the replacement's "$1" its group 1, and "Whole
// word only" has no part. A bad pattern, or one stopped at the match limits,
// gives its message (caption kFindCaption) and changes nothing. The pane is
// read as one piece for it.

// What "Find next" does in the state the session is in.
enum class FindNextStep {
  kChoosePane,  // nothing searched yet: "Find word" on the focused pane
  kAskForText,  // no OK yet: the Find window again, on the same pane
  kSearch,      // search on: `Next`
};

class FindSession {
 public:
  explicit FindSession(SearchState& state) : state_(state) {}

  // "Find word" on `pane`: OK and Find next search it from now on. A range
  // belongs to the pane it was taken from, so choosing another drops it.
  void SearchIn(SearchPaneId pane);
  [[nodiscard]] SearchPaneId pane() const { return state_.SearchPane; }

  [[nodiscard]] FindNextStep NextStep() const;

  // OK in the Find window: the state takes the request's fields, then the
  // search runs from the selection's end, or, "On selection only", inside the
  // range the selection gives (SearchInSelection).
  FindResult Ok(SearchableText& text, const FindRequest& request);

  // "Find next": the last OK's search from the selection's end, replacing
  // with `fields` in replace mode (the Find window's fields while it is open,
  // else `LastReplaceFields`).
  FindResult Next(SearchableText& text, const ReplaceFields& fields);

  // "Replace all" in the Find window: the state takes the request's fields as
  // at OK, then every occurrence in the pane (or, "On selection only", in the
  // range the selection gives) is replaced as one edit of the pane. The
  // message says how many were replaced, or that nothing was found; the caret
  // ends behind the last replacement, or the range's new text is selected.
  FindResult ReplaceAll(SearchableText& text, const FindRequest& request);

 private:
  FindResult FindFrom(SearchableText& text, std::int64_t from, const ReplaceFields& fields);
  FindResult FindPatternFrom(SearchableText& text, std::int64_t from, const ReplaceFields& fields);
  void Replace(SearchableText& text, std::int64_t found, const ReplaceFields& fields);
  void MakeEdit(SearchableText& text, const ReplaceEdit& edit);
  // The edit of "Replace all", or a message: nothing found, or the pattern's fault.
  struct PlannedReplaceAll {
    std::optional<ReplaceAllEdit> all;
    std::optional<FindMessage> message;
  };
  PlannedReplaceAll PlanAll(TextView whole, const ReplaceFields& fields) const;
  [[nodiscard]] FindMessage NotFound() const;
  void TakeRequest(const FindRequest& request);

  SearchState& state_;
};

}  // namespace molvek
