// Find and replace by a regular expression (regex.h): the Find window's
// "Regular expression" option. The rules are those of search.h with a match
// in place of an occurrence of the search text:
//
// - only matches of at least one character count (an empty one would leave
//   Find next where it is);
// - the search starts at the selection's end and wraps once to the start;
// - with a range ("On selection only") a match must start inside it, and the
//   range's end is the end of the text for the pattern ("$" matches there);
// - the replacement's "$1" or "${1}" is the match's group 1, "$0" the whole
//   match, "$$" a dollar sign;
// - an end marker is still an exact text: the replaced span runs from the
//   match to the marker's first occurrence after it (PlanReplacement).
//
// "Whole word only" has no part in it (a pattern says "\b" itself).
//
//   FindNextPattern(u"a1 b22", Regex(u"\\d+"), 3, {})           -> {4, 2}
//   PlanPatternReplaceAll(u"2026-12-20", Regex(u"(\\d+)-(\\d+)-(\\d+)"), {u"$3.$2.$1"})
//     -> start 0, length 10, inserted u"20.12.2026", count 1
#pragma once

#include "workbench/text/regex.h"
#include "workbench/text/search.h"
#include "workbench/text/text.h"

#include <optional>

namespace molvek {

// The match Find takes when the selection ends at `from`, or nothing.
// Throws RegexError at the match limits.
[[nodiscard]] std::optional<TextSpan> FindNextPattern(TextView text, const Regex& regex, std::int64_t from,
                                                      std::optional<TextSpan> range = std::nullopt);

// The edit that replaces the match `found` (as FindNextPattern gave it):
// the replacement with its groups, reaching to the end marker when there is
// one; nothing when the marker isn't there. Throws RegexError for a bad
// replacement.
[[nodiscard]] std::optional<ReplaceEdit> PlanPatternReplacement(TextView text, const Regex& regex, TextSpan found,
                                                                const ReplaceFields& fields,
                                                                std::optional<TextSpan> range = std::nullopt);

// "Replace all": the matches from the left, each replaced as
// PlanPatternReplacement replaces it, the search going on after the replaced
// span; the first match without its end marker ends the work. One edit, or
// nothing when nothing was replaced. Throws RegexError.
[[nodiscard]] std::optional<ReplaceAllEdit> PlanPatternReplaceAll(TextView text, const Regex& regex,
                                                                  const ReplaceFields& fields,
                                                                  std::optional<TextSpan> range = std::nullopt);

}  // namespace molvek
