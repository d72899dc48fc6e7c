// Sentence case and title case: which characters of a text are raised to
// upper case, and which lowered, by the case buttons.
//
// Letter case itself is letter_case.h (the C library's mapping for the
// locale in force, one code point at a time, the length never changes);
// these functions only choose the places.
//
//   SentenceCase(u"hELLO\r\n  X")  == u"Hello\r\n  x\r\n"
//   TitleCase(u"x(y)z a;b")        == u"X(Y)Z A;b"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// The characters after which `TitleCase` raises a letter: blank, comma, full
// stop, hyphen-minus, right and left parenthesis, equals sign, LF.
inline constexpr TextView kWordBreakers = u" ,.-)(=\n";

// The line with its first character in upper case and all the others in
// lower case. Leading blanks are not skipped: u" aB" gives u" ab".
[[nodiscard]] Text SentenceCaseLine(TextView line);

// `SentenceCaseLine` of each line of the text, each followed by CR LF; a text
// with no line gives the empty text, a last line without a break gains one.
[[nodiscard]] Text SentenceCase(TextView text);

// The text with its first character, and every character that follows one of
// `kWordBreakers`, in upper case; nothing is lowered. CR, tab and apostrophe
// are not breakers: u"one\r\ntwo it's" gives u"One\r\nTwo It's".
[[nodiscard]] Text TitleCase(TextView text);

}  // namespace molvek
