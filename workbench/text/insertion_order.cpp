/*
 * Turns the ranks of blocks into the order an insertion sort would give, without moving blocks one
 * at a time. Both passes go through the blocks in source order and ask a bitmap tree for the
 * largest rank in use below a block's limit. The ascending pass gives each block a value and then
 * counting-sorts by it; the descending pass splices linked groups and reads them out from the
 * highest rank down.
 */
#include "workbench/text/insertion_order.h"

#include "workbench/text/work.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace molvek {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// A set of integers in [0, size) as a tree of 64-bit words: a bit on one
// level says that the word below it is not empty.
class RankSet {
 public:
  // Adds levels until one has a single word: size 5000 gives 79, 2 and 1 words. Size 0 gives a
  // level without words, which must not be queried.
  explicit RankSet(std::size_t size) {
    do {
      size = (size + 63) / 64;
      levels_.emplace_back(size, 0);
    } while (size > 1);
  }

  void Insert(std::size_t x) {
    for (auto& level : levels_) {
      level[x / 64] |= Bit(x % 64);
      x /= 64;
    }
  }

  void Erase(std::size_t x) {
    for (auto& level : levels_) {
      level[x / 64] &= ~Bit(x % 64);
      // The word still has members, so the bit above it must stay set.
      if (level[x / 64] != 0) return;
      x /= 64;
    }
  }

  // The largest member <= x, or kNone.
  [[nodiscard]] std::size_t Largest(std::size_t x) const {
    std::size_t level = 0;
    // Climb until a word holds a member at or below x.
    while (true) {
      const std::uint64_t word = levels_[level][x / 64] & UpTo(x % 64);
      if (word != 0) {
        x = x / 64 * 64 + (63 - std::countl_zero(word));
        break;
      }
      if (x < 64 || ++level == levels_.size()) return kNone;
      // Only earlier words can help now, so the level above is asked from the previous word on: x
      // = 130 becomes 1.
      x = x / 64 - 1;
    }
    // Descend to the largest member under that bit.
    while (level-- > 0) x = x * 64 + (63 - std::countl_zero(levels_[level][x]));
    return x;
  }

 private:
  static std::uint64_t Bit(std::size_t i) { return std::uint64_t{1} << i; }
  // Bit 63 is handled apart because shifting a 64-bit value by 64 is undefined.
  static std::uint64_t UpTo(std::size_t i) { return i == 63 ? ~std::uint64_t{0} : Bit(i + 1) - 1; }

  std::vector<std::vector<std::uint64_t>> levels_;
};

}  // namespace

std::vector<std::size_t> AscendingInsertionOrder(const InsertionRanks& ranks) {
  const std::size_t n = ranks.rank.size();
  RankSet taken(ranks.distinct);
  std::vector<std::size_t> value(n);
  std::vector<std::size_t> first(ranks.distinct + 1, 0);
  const Work& work = Work::Current();
  for (std::size_t b = 0; b < n; ++b) {
    if (Work::AtCheck(b)) work.ThrowIfCancelled();
    const std::size_t r = ranks.rank[b];
    // A limit is above its rank, so it is at least 1 and the subtraction can't wrap.
    const std::size_t largest = taken.Largest(ranks.limit[b] - 1);
    value[b] = largest != kNone && largest > r ? largest : r;
    taken.Insert(value[b]);
    // Counted one slot further on, so that the running sums turn `first[v]` into the start of
    // value v. Values 2, 0, 2 give starts 0 for 0 and 1 for 2, and the order 1, 0, 2.
    ++first[value[b] + 1];
  }
  // A stable counting sort by value.
  for (std::size_t v = 0; v < ranks.distinct; ++v) first[v + 1] += first[v];
  std::vector<std::size_t> order(n);
  for (std::size_t b = 0; b < n; ++b) order[first[value[b]]++] = b;
  return order;
}

std::vector<std::size_t> DescendingInsertionOrder(const InsertionRanks& ranks) {
  const std::size_t n = ranks.rank.size();
  RankSet groups(ranks.distinct);
  // `head` and `tail` hold for a rank only while it is in `groups`; entries of erased groups are
  // stale.
  std::vector<std::size_t> head(ranks.distinct, kNone), tail(ranks.distinct, kNone), next(n, kNone);
  const Work& work = Work::Current();
  for (std::size_t b = 0; b < n; ++b) {
    if (Work::AtCheck(b)) work.ThrowIfCancelled();
    const std::size_t r = ranks.rank[b];
    std::size_t last = b;
    for (std::size_t hi = ranks.limit[b] - 1;;) {
      const std::size_t g = groups.Largest(hi);
      if (g == kNone || g < r) break;
      // Hooks the whole group behind the chain built so far. With ranks 0, 1, 0 and limits 1, 2,
      // 2, block 2 takes in group 1, then group 0, and the order is 2, 1, 0.
      next[last] = head[g];
      last = tail[g];
      groups.Erase(g);
      // Stops before `g - 1` would wrap.
      if (g == 0) break;
      hi = g - 1;
    }
    head[r] = b;
    tail[r] = last;
    groups.Insert(r);
  }
  std::vector<std::size_t> order;
  order.reserve(n);
  for (std::size_t g = ranks.distinct == 0 ? kNone : groups.Largest(ranks.distinct - 1); g != kNone;
       g = g == 0 ? kNone : groups.Largest(g - 1)) {
    for (std::size_t b = head[g]; b != kNone; b = next[b]) {
      order.push_back(b);
      if (b == tail[g]) break;
    }
  }
  return order;
}

}  // namespace molvek
