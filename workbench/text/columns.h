// One column of a text whose lines are cut into fields at a separator, as
// `cut -f N -d SEP` numbers them: field 1 is in front of the first
// separator, field N between the (N-1)-th and the N-th.
//
// A line ends at CR LF (a lone CR or LF is part of the line); the piece
// behind the last CR LF is a line when it is not empty. Each field is
// written followed by CR LF, the empty text for a line with fewer fields:
//
//   ExtractColumn(u"a\tb\tc\r\nx\r\n\tz", 2, u"\t") == u"b\r\n\r\nz\r\n"
//   ExtractColumn(u"1::2::3", 3, u"::")            == u"3\r\n"
#pragma once

#include "workbench/text/text.h"

#include <cstdint>
#include <optional>

namespace molvek {

inline constexpr TextView kTabSeparator = u"\t";

// Field `column` (from 1) of every line, the fields cut at `separator`; the
// empty separator stands for TAB, since a box can't easily be given one.
[[nodiscard]] Text ExtractColumn(TextView text, std::int64_t column, TextView separator);

// The column number as typed: a whole decimal number of at least 1, blanks
// around it allowed; nothing for "", "0", "-1", "1.5", "two".
[[nodiscard]] std::optional<std::int64_t> ParseColumnNumber(TextView typed);

}  // namespace molvek
