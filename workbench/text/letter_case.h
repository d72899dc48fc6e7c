// Letter case: the C library's wide-character case mapping (towlower,
// towupper) of the LC_CTYPE locale in force, one character at a time.
//
// Nothing in this layer sets that locale: molvek-text and the workbench take
// the user's locale from the environment in their main (setlocale), so the
// mapping is the user's on every system.
//
// A character is a code point (a surrogate pair is one); a character whose
// other case would take a different number of UTF-16 units, or that has no
// other case, stays as it is, so the text keeps its length. ASCII goes
// through a table built from the same mapping, so a locale with its own rule
// for ASCII letters (Turkish dotted and dotless i) is still followed.
//
//   ToLower(u"GOOD Day") == u"good day"
#pragma once

#include "workbench/text/text.h"

#include <span>

namespace molvek {

[[nodiscard]] Text ToLower(TextView text);
[[nodiscard]] Text ToUpper(TextView text);

// In place, for callers that own a big text.
void LowerInPlace(Text& text);
void UpperInPlace(Text& text);
// In place on a part of a text; a part must not split a surrogate pair.
void LowerInPlace(std::span<char16_t> text);
// A part of a text lowered into `lowered` (of the same size), without a copy first.
void LowerInto(TextView text, std::span<char16_t> lowered);

// One code point.
[[nodiscard]] char32_t LowerChar(char32_t c);
[[nodiscard]] char32_t UpperChar(char32_t c);

}  // namespace molvek
