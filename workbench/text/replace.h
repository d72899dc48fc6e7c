// Replacing every occurrence of a fragment, exactly, left to right.
//
//   ReplaceAll(u"aseparatorsbseparators", u"separators", u"\r\n") == u"a\r\nb\r\n"
//   ReplaceAll(u"aaa", u"aa", u"b") == u"ba"        (occurrences never overlap)
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// The text with every occurrence of `find` (exact case, taken from the left
// without overlapping) replaced by `replacement`. An empty `find` replaces
// nothing.
[[nodiscard]] Text ReplaceAll(TextView text, TextView find, TextView replacement);

// Every occurrence of the word "separators" (exact case) made a line break:
//   SeparatorsToLines(u"aseparatorsbSeparators") == u"a\r\nbSeparators"
[[nodiscard]] Text SeparatorsToLines(TextView text);

}  // namespace molvek
