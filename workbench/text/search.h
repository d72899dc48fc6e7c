// Find and replace in a pane's text: the search behind "Find word" and
// "Find next", and the replacement that can reach to an end marker.
//
// The search starts where the pane's selection ends and, when it finds
// nothing there, wraps around to the start once; a whole-word search never
// wraps. The search is the kernel of fragment_search.h: without "Case
// sensitive" both texts are compared in lower case (letter_case.h), the text
// lowered a window at a time, never as a whole copy. Positions are 0-based
// and 64-bit.
//
//   FindNext(u"one two one", u"one", 3, {})  == 8
//   FindNext(u"one two one", u"one", 9, {})  == 0     (wrapped around)
//   ReplaceFound(u"aXbXc", 1, 1, {u"--"})    -> u"a--bXc", caret 4
#pragma once

#include "workbench/text/saturating.h"
#include "workbench/text/text.h"
#include "workbench/text/text_pieces.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace molvek {

struct SearchOptions {
  bool match_case = false;  // "Case sensitive"
  bool whole_word = false;  // "Whole word only"
};

// A stretch of a text: `length` characters after `start`.
struct TextSpan {
  std::int64_t start = 0;
  std::int64_t length = 0;

  // start + length, held at the nearer end of the 64-bit range when it lies beyond.
  [[nodiscard]] std::int64_t End() const { return SaturatingAdd(start, length); }
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The ten characters that bound a whole word: blank , ; - : . / \ CR LF.
// A tab, quotes and brackets are word characters.
[[nodiscard]] bool IsWordDelimiter(char16_t c);

// The 0-based start of the occurrence of `what` that a search accepts when
// the pane's selection ends at `from`, or nothing.
//
// Occurrences starting at `from` or later are tried in order; a whole-word
// search accepts one with a delimiter (or the text's edge) on both sides.
// When none is accepted, a plain search that did not start at the beginning
// wraps around once. An empty `what` finds nothing.
//
// With a `range`, only occurrences wholly inside it count, and the range's
// start plays the part of the text's start: `from` is held inside the range
// and the wrap-around goes back to the range's start. Word edges are still
// the characters of the whole text.
//
//   FindNext(u"cat concat cat", u"cat", 3, {.whole_word = true})  == 11
//   FindNext(u"cat concat cat", u"cat", 14, {.whole_word = true}) -> nothing
[[nodiscard]] std::optional<std::int64_t> FindNext(TextView text, TextView what, std::int64_t from,
                                                   SearchOptions options,
                                                   std::optional<TextSpan> range = std::nullopt);

// How many units a search reads at a time from a text in pieces.
inline constexpr std::int64_t kSearchPieceUnits = std::int64_t{1} << 20;

// The same search on a text read in pieces of about `piece_units` units
// (text_pieces.h): a find near the selection reads only the text up to it.
[[nodiscard]] std::optional<std::int64_t> FindNext(TextPieces& text, TextView what, std::int64_t from,
                                                   SearchOptions options,
                                                   std::optional<TextSpan> range = std::nullopt,
                                                   std::int64_t piece_units = kSearchPieceUnits);

// The caption and message of the box shown when nothing is found: the
// search text, in lower case unless the search was case-sensitive.
inline constexpr TextView kNotFoundCaption = u"Not found...";
[[nodiscard]] Text NotFoundMessage(TextView what, bool match_case);

// The replace fields of the Find window: `EdRpl`, `IdFi` and `IdRF`.
struct ReplaceFields {
  Text replacement{};      // takes the place of the found text
  Text end_marker{};       // when not blank, the replaced span reaches to its end
  Text end_replacement{};  // takes the place of the end marker
};

// One edit of the pane: the span [start, start + length) becomes `inserted`;
// afterwards the caret, with nothing selected, stands at `caret`.
struct ReplaceEdit {
  std::int64_t start = 0;
  std::int64_t length = 0;
  Text inserted;
  std::int64_t caret = 0;
};

// The edit that replaces the found text [found_start, found_start +
// found_length) of `text`, or nothing.
//
// With an end marker (`end_marker` without its leading and trailing blanks),
// the span runs on to the end marker's first exact occurrence after the found
// text, and becomes the replacement, the text between them as it was, and
// `end_replacement`; without that occurrence (inside `range`, when given)
// nothing is replaced. The caret goes one character past the inserted text,
// or to the end of the text.
//
//   text u"a [[x]] c", found 2..4, fields {u"{{", u"]]", u"}}"}
//     -> start 2, length 5, inserted u"{{x}}", caret 8
[[nodiscard]] std::optional<ReplaceEdit> PlanReplacement(TextView text, std::int64_t found_start,
                                                         std::int64_t found_length, const ReplaceFields& fields,
                                                         std::optional<TextSpan> range = std::nullopt);
// The same on a text read in pieces.
[[nodiscard]] std::optional<ReplaceEdit> PlanReplacement(TextPieces& text, std::int64_t found_start,
                                                         std::int64_t found_length, const ReplaceFields& fields,
                                                         std::optional<TextSpan> range = std::nullopt,
                                                         std::int64_t piece_units = kSearchPieceUnits);

// `text` with the edit made.
[[nodiscard]] Text ApplyReplacement(TextView text, const ReplaceEdit& edit);

// The new text and the caret after replacing a found text, or nothing when
// the end marker isn't found after it.
struct Replaced {
  Text text;
  std::int64_t caret = 0;
};
[[nodiscard]] std::optional<Replaced> ReplaceFound(TextView text, std::int64_t found_start,
                                                   std::int64_t found_length, const ReplaceFields& fields);

// "Replace all": every occurrence of `what` that a search accepts, taken
// from the left without overlapping, replaced as `PlanReplacement` replaces
// one (with an end marker, the span runs on to the marker and the search goes
// on after it). With a `range`, only occurrences wholly inside it count, and
// the end marker must lie inside it too; word edges are the characters of
// the whole text. The first occurrence whose end marker is missing, and every
// one after it, stays as it is. The replacements make one edit, from the
// first replaced occurrence to the end of the last; the caret goes to the end
// of the inserted text. Nothing replaced (or an empty `what`) gives nothing.
//
//   PlanReplaceAll(u"aaa b aa", u"aa", {}, {u"x"})
//     -> start 0, length 8, inserted u"xa b x", count 2
struct ReplaceAllEdit {
  ReplaceEdit edit;
  std::int64_t count = 0;  // occurrences replaced, at least 1
};
[[nodiscard]] std::optional<ReplaceAllEdit> PlanReplaceAll(TextView text, TextView what, SearchOptions options,
                                                           const ReplaceFields& fields,
                                                           std::optional<TextSpan> range = std::nullopt);

// The text after "Replace all" of the whole text (no range) given to `write`
// in pieces, in order, so that it is never held whole; the count replaced.
std::int64_t WriteReplaceAll(TextView text, TextView what, SearchOptions options, const ReplaceFields& fields,
                             const std::function<void(TextView)>& write);

// The text after "Replace all" and how many occurrences were replaced.
struct ReplacedAll {
  Text text;
  std::int64_t count = 0;
  friend bool operator==(const ReplacedAll&, const ReplacedAll&) = default;
};
[[nodiscard]] ReplacedAll ReplaceAllFound(TextView text, TextView what, SearchOptions options,
                                          const ReplaceFields& fields,
                                          std::optional<TextSpan> range = std::nullopt);

// "On selection only": the range that follows its text through an edit made
// inside it (it grows or shrinks by what the edit adds or takes away).
[[nodiscard]] TextSpan RangeAfterEdit(TextSpan range, const ReplaceEdit& edit);

// Where an OK with "On selection only" searches: the pane's selection becomes
// the range and the search starts at its start; but when the selection is
// just what the previous find or replacement left in the pane, the current
// range goes on and the search starts at the selection's end, so that
// repeated OKs walk through the range.
struct SelectionSearch {
  TextSpan range;
  std::int64_t from = 0;
};
[[nodiscard]] SelectionSearch SearchInSelection(TextSpan selection, std::optional<TextSpan> current_range,
                                                std::optional<TextSpan> left_by_last_search);

}  // namespace molvek
