// Edits of a selected stretch of text: swapping two words, reversing the
// characters, reversing groups of N characters, and the "Selection data"
// caption. Words are runs of characters without the blank (code 32); only
// blanks separate them, and trimming removes blanks only.
//
// A character here is what the user sees as one: a surrogate pair stays one
// character and keeps its order, so reversing never splits it. For text
// without surrogates that is one UTF-16 unit, as the panes count.
//
//   SwapTwoWords(u"  hello   world ") == u"world hello"
//   ReverseText(u"a\r\nb")            == u"b\n\ra"
//   ReverseGroups(u"abcdefg", 2)      == u"gefcdab"
#pragma once

#include "workbench/text/text.h"

#include <optional>

namespace molvek {

// "Selection: P1 = 2, P2 = 5, L = 3" for `length` characters after `start`.
[[nodiscard]] Text SelectionData(std::int64_t start, std::int64_t length);

// Exactly two words (any blanks between and around) come out exchanged, with
// one blank between them and none around; any other string comes back as it is.
[[nodiscard]] Text SwapTwoWords(TextView s);

// The characters from the last to the first; a CR LF comes out as LF CR.
[[nodiscard]] Text ReverseText(TextView s);

// Cuts `s` into groups of `n` characters from the left (the last may be
// shorter) and joins the groups from the last to the first, each keeping its
// own order. `n` < 1 gives `s` unchanged.
[[nodiscard]] Text ReverseGroups(TextView s, std::int64_t n);

// The answer check of "Invert groups of N chars": accepted only when the
// answer is a run of rising digits in "0123456789" that does not start at
// the 0 ("2", "12", "345"); gives N, or nothing for "0", "10", "11", "",
// " 2" and the like.
[[nodiscard]] std::optional<std::int64_t> AcceptGroupSize(TextView answer);

}  // namespace molvek
