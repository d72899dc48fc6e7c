// Removing every repeated line of a text, not only the ones that follow an
// equal line: the first of each set of equal lines stays where it is.
//
// A line ends at CR LF (a lone CR or LF is part of the line); the piece
// behind the last CR LF is a line when it is not empty. Each kept line is
// written followed by CR LF:
//
//   RemoveAllRepeatedLines(u"b\r\na\r\nb\r\n\r\na\r\n", false).text == u"b\r\na\r\n\r\n"   (removed 2)
//   RemoveAllRepeatedLines(u"Ab\r\naB", true).text                 == u"Ab\r\n"           (removed 1)
#pragma once

#include "workbench/text/text.h"

#include <cstdint>

namespace molvek {

struct LinesKept {
  Text text;                 // the lines kept, each followed by CR LF
  std::int64_t removed = 0;  // how many lines were dropped
};

// Hash-based, one pass: with `ignore_case` two lines are equal when their
// lower-case forms are; the line kept is written as it stands.
[[nodiscard]] LinesKept RemoveAllRepeatedLines(TextView text, bool ignore_case);

// The status line's report: "3 repeated lines removed", "1 repeated line removed".
[[nodiscard]] Text RemovedLinesReport(std::int64_t removed);

}  // namespace molvek
