// The order of the insertion sort of SortParagraphs (sort_paragraphs.h) where
// some keys lie between a block's key t and its E (t's line, not trimmed at
// the end, followed by CR LF), from the ranks of the keys: r, the rank of a
// block's t among the distinct keys, and q, the number of distinct keys
// below its E (so r < q). Both the UTF-16 sort and its byte form
// (byte_sort.h) find the ranks by their own comparisons and finish here.
//
// Ascending: give each placed block the largest key from the top of the list
// down to it (a running maximum; non-decreasing down the list). A new block
// goes before the first block whose running maximum passes E, and the blocks
// behind it keep their running maxima, all above E > t. So the list is always
// sorted by the running maximum, stably, and the new block's own value is the
// largest value already taken in [r, q), or r when there is none.
//
// Descending: give each block the smallest key from the top down to it (a
// running minimum; non-increasing). A new block goes before the first block
// whose running minimum is below E, and every value in [r, q) behind it drops
// to r. So the blocks form groups of equal value, sorted by value downward;
// the new block makes a group r of itself followed by the groups in [r, q),
// from the highest value to the lowest.
//
// A small ordered set of ranks (a bitmap tree) answers "largest value <= x"
// in a few word operations, so both passes cost little next to the sort.

#pragma once

#include <cstddef>
#include <vector>

namespace molvek {

struct InsertionRanks {
  std::vector<std::size_t> rank;   // r of each block, in source order
  std::vector<std::size_t> limit;  // q of each block
  std::size_t distinct = 0;
};

// The blocks (by index in source order) as the insertion sort places them.
[[nodiscard]] std::vector<std::size_t> AscendingInsertionOrder(const InsertionRanks& ranks);
[[nodiscard]] std::vector<std::size_t> DescendingInsertionOrder(const InsertionRanks& ranks);

}  // namespace molvek
