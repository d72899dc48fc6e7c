// Lines menu operations that keep some lines of a text and drop the others:
// by a key (letter case ignored), and by comparison with the line before.
//
// Every kept line is written as it stands, followed by CR LF, so a text
// gives the same result whether or not it ends with a line break:
//
//   CollectLinesWith(u"Apple\r\nbanana\r\nCherry pie", u"P") == u"Apple\r\nCherry pie\r\n"
//   RemoveLinesWith(u"Apple\r\nbanana", u"P")               == u"banana\r\n"
//   RemoveRepeatedLines(u"\r\na\r\na\r\nb\r\na")            == u"a\r\nb\r\na\r\n"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// The lines that hold `key`, found by searching the whole (lowered) text for
// its occurrences: a line that holds it twice is taken once. The empty key
// takes nothing; the empty result means "no occurrences".
[[nodiscard]] Text CollectLinesWith(TextView text, TextView key);

// The lines that do not hold `key` (case ignored). Every line holds the
// empty key.
[[nodiscard]] Text RemoveLinesWith(TextView text, TextView key);

// The lines that differ, exactly, from the line before them; the line before
// the first counts as empty, so empty lines at the very start all go.
[[nodiscard]] Text RemoveRepeatedLines(TextView text);

}  // namespace molvek
