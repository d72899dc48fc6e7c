// The search state of the whole run: what "Find word" and "Find next" search
// for, and where. It outlives the Find window; closing the window keeps it.
#pragma once

#include "workbench/text/search.h"
#include "workbench/text/text.h"

#include <optional>

namespace molvek {

// The pane that OK and Find next search, chosen by "Find word".
enum class SearchPaneId { None, Text1, Text2 };

struct SearchState {
  Text SearchText;          // `IdMot` at the last OK, not trimmed
  bool MatchCase = false;   // follows "Case sensitive"
  bool WholeWord = false;   // follows "Whole word only"
  bool ReplaceMode = false; // "replace with" at the last OK
  SearchPaneId SearchPane = SearchPaneId::None;

  // The replace fields at the last OK, for a Find next after the window was
  // closed (it comes back with its fields empty).
  ReplaceFields LastReplaceFields;

  // "On selection only": the range the search keeps to in `SearchPane`, and
  // the selection that the last find or replacement left there.
  std::optional<TextSpan> Range;
  std::optional<TextSpan> LeftSelection;
};

// The one instance of the program.
inline SearchState& ProgramSearchState() {
  static SearchState state;
  return state;
}

}  // namespace molvek
