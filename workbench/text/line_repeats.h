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

#include "workbench/text/byte_lines.h"
#include "workbench/text/text.h"

#include <cstdint>
#include <string_view>

namespace molvek {

struct LinesKept {
  Text text;                 // the lines kept, each followed by CR LF
  std::int64_t removed = 0;  // how many lines were dropped
};

// Hash-based, one pass: with `ignore_case` two lines are equal when their
// lower-case forms are; the line kept is written as it stands.
[[nodiscard]] LinesKept RemoveAllRepeatedLines(TextView text, bool ignore_case);

// The same on the bytes of valid UTF-8 `text`: the UTF-8 of the kept lines
// (each with CR LF) goes to `out`, and the count removed is returned. Equal
// bytes of valid UTF-8 are equal texts, so lines are compared as bytes (with
// `ignore_case`, the bytes of the text lowered as LowerInPlace lowers), and
// each line seen costs one 8-byte slot of a table, not a string of its own.
std::int64_t Utf8RemoveAllRepeatedLines(std::string_view text, bool ignore_case, ByteOutput& out);

// The status line's report: "3 repeated lines removed", "1 repeated line removed".
[[nodiscard]] Text RemovedLinesReport(std::int64_t removed);

}  // namespace molvek
