// Sorting a text in paragraphs: blocks of N consecutive lines (lines 1..N,
// N+1..2N, ...; the last block completed with empty lines), each written as
// its lines followed by CR LF, ordered by their first lines with the blanks at
// both ends and letter case not counting, ascending (A - Z) or descending.
//
// The order is exactly that of this insertion sort: each new block, in source
// order, is compared by its whole text without its leading blanks, in upper
// case (key K), with the first line of each block already placed, trimmed and
// in upper case (key P), from the top; ascending inserts it before the first
// placed block with P >= K, descending before the first with K >= P, and
// otherwise at the end. Keys compare by UTF-16 code, a prefix being smaller.
// So equal first lines keep their source order ascending and come out reversed
// descending, and a first line that goes on past the new one with a character
// below CR (a tab) counts as smaller than it:
//
//   SortParagraphs(u"b\r\nB\r\na", 1, SortOrder::kAscending)  == u"a\r\nb\r\nB\r\n"
//   SortParagraphs(u"b\r\nB\r\na", 1, SortOrder::kDescending) == u"B\r\nb\r\na\r\n"
//   SortParagraphs(u"b\r\na\r\nc", 2, SortOrder::kAscending)  == u"b\r\na\r\nc\r\n\r\n"
//
// The work is O(n log n) in the number of blocks; large texts are sorted on
// several threads, with a result that does not depend on their number.
#pragma once

#include "workbench/text/text.h"

#include <optional>

namespace molvek {

// The order of the blocks: A - Z or Z - A.
enum class SortOrder { kAscending, kDescending };

// The blocks of `lines_per_block` (1 or more) lines of `text` in the order
// above; the empty text for a text without lines. Throws std::invalid_argument
// for `lines_per_block` < 1 and std::length_error when the result could not be held.
[[nodiscard]] Text SortParagraphs(TextView text, std::int64_t lines_per_block, SortOrder direction);

// The number of lines per paragraph as typed: a whole decimal number of at
// least 1, blanks around it allowed ("2", " 12 ", "+3"); nothing for "", "0",
// "-1", "1.5", "two" or a number beyond 64 bits.
[[nodiscard]] std::optional<std::int64_t> ParseLinesPerBlock(TextView typed);

}  // namespace molvek
