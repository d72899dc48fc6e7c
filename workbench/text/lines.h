// The line model: what a line of a text is, and how to walk the lines.
//
// `CountLines` counts CR characters (lone or not) and ignores LF; `GetLine`
// splits only at CR LF pairs. The lines of a text are `GetLine(text, i)` for
// i = 1 .. `CountLines(text)`; `LineWalker` gives exactly those, in one pass.
//
//   CountLines(u"a\r\nb")   == 2     GetLine(u"a\r\nb", 2) == u"b"
//   CountLines(u"a\r\n")    == 1     CountLines(u"a\rbc")  == 2
//   LastIndexOf(u"aaa", u"aa") == 2  (overlapping finds, 1-based)
#pragma once

#include "workbench/text/text.h"

#include <cstddef>

namespace molvek {

// The number of lines: the CR count, plus one when at least two characters
// follow the last CR; 0 for the empty text, 1 for a text without CR.
[[nodiscard]] std::int64_t CountLines(TextView text);

// The n-th piece of the text between CR LF pairs (n <= 1 gives the first);
// the empty text when the text has fewer than n pieces.
[[nodiscard]] Text GetLine(TextView text, std::int64_t n);

// 1-based position of the last occurrence of a non-empty fragment, 0 if none.
// Overlapping occurrences count. An empty fragment gives 0.
[[nodiscard]] std::int64_t LastIndexOf(TextView text, TextView fragment);

// `CountLines` from its parts: the CR count, whether the text is empty, and
// the number of characters after the last CR (ignored when there is none).
[[nodiscard]] std::int64_t CountLinesGiven(std::int64_t cr_count, bool empty, std::int64_t after_last_cr);

// Number of CR characters, the count that `CountLines` starts from.
[[nodiscard]] std::int64_t CountCR(TextView text);

// Index of the first CR LF pair at or after `from`, or npos.
[[nodiscard]] std::size_t FindLineBreak(TextView text, std::size_t from);

// Walks the lines of a text in linear time, yielding the same views that
// `GetLine` gives for 1 .. `CountLines`: where lone CRs make `CountLines`
// larger than the number of pieces, the missing lines are empty.
//
//   LineWalker w(text);
//   for (TextView line; w.Next(line);) { ... }
class LineWalker {
 public:
  explicit LineWalker(TextView text);

  // Stores the next line in `line` and returns true, or returns false at the end.
  bool Next(TextView& line);

  // The number of lines in all, `CountLines` of the text.
  [[nodiscard]] std::int64_t Count() const { return count_; }
  // Lines not yet given by `Next`.
  [[nodiscard]] std::int64_t Remaining() const { return count_ - given_; }

 private:
  TextView text_;
  std::size_t pos_ = 0;      // start of the next piece
  bool pieces_left_ = true;  // false once the last piece was given
  std::int64_t count_ = 0;
  std::int64_t given_ = 0;
};

}  // namespace molvek
