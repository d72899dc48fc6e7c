// Lines menu operations that cut every line at the first occurrence of a key
// or separator: the part in front, the part behind, or both sides exchanged.
//
// The key of `FragmentsBefore` and `FragmentsAfter` is found with letter case
// ignored; the separator of `SwapAroundSeparator` exactly. Output lines are
// taken from the text as it stands and each ends with CR LF:
//
//   FragmentsBefore(u"name=Ann\r\nage=5\r\nx\r\n=z", u"=") == u"name\r\nage\r\n\r\n"
//   FragmentsAfter(u"name=Ann\r\nx\r\nz=", u"=")           == u"Ann\r\n\r\n"
//   SwapAroundSeparator(u"k=v=w\r\nplain", u"=")          == u"v=w=k\r\nplain\r\n"
#pragma once

#include "workbench/text/text.h"

namespace molvek {

// For each line that holds `key`, the part in front of its first occurrence;
// lines without it give nothing.
[[nodiscard]] Text FragmentsBefore(TextView text, TextView key);

// For each line that holds `key`, the part behind its first occurrence;
// lines without it give nothing.
[[nodiscard]] Text FragmentsAfter(TextView text, TextView key);

// Each line that holds `separator`: the part behind its first occurrence, the
// separator, then the part in front; other lines unchanged.
[[nodiscard]] Text SwapAroundSeparator(TextView text, TextView separator);

// The first column of a TAB-separated text: `FragmentsBefore` with a TAB as
// the key, so lines without a TAB give nothing.
//   FirstColumn(u"a\tb\tc\r\nnocol\r\n\tx") == u"a\r\n\r\n"
[[nodiscard]] Text FirstColumn(TextView text);

}  // namespace molvek
