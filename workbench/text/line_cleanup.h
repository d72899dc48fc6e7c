// Line clean-up: empty lines made fewer, blanks at line ends removed, lines
// numbered. The Lines menu shares the first two.
//
//   RemoveEmptyLines(u"a\r\n\r\n\r\nb") == u"a\r\n\r\nb"    (3 breaks -> 2)
//   RemoveRightSpaces(u"a  \r\nb ")     == u"a\r\nb"
//   NumberLines(u"a\r\nb")              == u" 1 a\r\n 2 b\r\n"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// Every CR LF CR LF, found from the left and never overlapping a replaced
// one, made a single CR LF: a run of k line breaks keeps ceil(k / 2) of them.
// A line of blanks is not empty.
[[nodiscard]] Text RemoveEmptyLines(TextView text);

// The text without the blanks (code 32) that stand before a CR LF or at the
// end; every line break stays, and a tab before a break stays too.
[[nodiscard]] Text RemoveRightSpaces(TextView text);

// Each line as a blank, its 1-based number, a blank and the line, followed by
// CR LF. Numbers are not padded: the tenth line starts u" 10 ".
[[nodiscard]] Text NumberLines(TextView text);

}  // namespace molvek
