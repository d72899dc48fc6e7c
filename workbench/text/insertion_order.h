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

#include "workbench/text/parallel_sort.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace molvek {

struct InsertionRanks {
  std::vector<std::size_t> rank;   // r of each block, in source order
  std::vector<std::size_t> limit;  // q of each block
  std::size_t distinct = 0;
};

// The ranks of the sorted items, in groups of equal t: `group_starts` holds
// where each group starts among the items, then their count. Item k of
// group g gets r = g and q = the first rank above g whose key is not below
// its E: `below(rank, query_of(k))`, tried at g + 1 first (mostly the
// answer), then by halving. `block_of(k)` is the item's block in source
// order. Runs on several threads; false, with `ranks` left unfinished, when
// no key lies between a t and its E (every q is r + 1), so the sorted items
// are the order as they stand.
template <class QueryOf, class Below, class BlockOf>
bool FindInsertionRanks(std::span<const std::size_t> group_starts, QueryOf query_of, Below below, BlockOf block_of,
                        InsertionRanks& ranks) {
  const std::size_t n = group_starts.back();
  const std::size_t distinct = group_starts.size() - 1;
  const std::size_t parts = ThreadsFor(n);
  ranks.distinct = distinct;
  ranks.rank.resize(n);
  ranks.limit.resize(n);
  std::vector<char> part_between(parts, 0);
  RunTasks(parts, [&](std::size_t part) {
    const Work& work = Work::Current();
    for (std::size_t g = distinct * part / parts; g < distinct * (part + 1) / parts; ++g) {
      if (Work::AtCheck(g)) work.ThrowIfCancelled();
      for (std::size_t k = group_starts[g]; k < group_starts[g + 1]; ++k) {
        const auto query = query_of(k);
        std::size_t lo = g + 1;
        std::size_t hi = distinct;
        if (lo < hi && !below(lo, query)) hi = lo;
        while (lo < hi) {
          const std::size_t mid = lo + (hi - lo) / 2;
          if (below(mid, query)) {
            lo = mid + 1;
          } else {
            hi = mid;
          }
        }
        const std::size_t b = block_of(k);
        ranks.rank[b] = g;
        ranks.limit[b] = lo;
        if (lo > g + 1) part_between[part] = 1;
      }
    }
  });
  return std::find(part_between.begin(), part_between.end(), 1) != part_between.end();
}

// The blocks (by index in source order) as the insertion sort places them.
[[nodiscard]] std::vector<std::size_t> AscendingInsertionOrder(const InsertionRanks& ranks);
[[nodiscard]] std::vector<std::size_t> DescendingInsertionOrder(const InsertionRanks& ranks);

}  // namespace molvek
