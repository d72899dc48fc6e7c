// Lines menu operations that add to a text: empty lines, and a fragment in
// front of or behind every line.
//
// `PrefixLines` and `SuffixLines` walk the lines of the line model and end
// every output line with CR LF, so a text gives the same result whether or
// not it ends with a line break:
//
//   InsertEmptyLines(u"a\r\nb\r\n") == u"a\r\n\r\nb\r\n\r\n"
//   PrefixLines(u"a\r\nb\r\n", u"x") == u"xa\r\nxb\r\n"   (two lines, not three)
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// Every CR LF pair doubled (pairs found from the left, never overlapping);
// nothing else changes. A text without a pair comes back unchanged.
[[nodiscard]] Text InsertEmptyLines(TextView text);

// Every line with `fragment` in front of it, each followed by CR LF.
[[nodiscard]] Text PrefixLines(TextView text, TextView fragment);

// Every line with `fragment` behind it, each followed by CR LF.
[[nodiscard]] Text SuffixLines(TextView text, TextView fragment);

}  // namespace molvek
