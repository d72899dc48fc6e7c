// Sorting on several threads with a result that does not depend on their
// number (given a strict total order), for the sorts of lines and blocks.
#pragma once

#include "workbench/text/text.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace molvek {

// What the sorts sort: a block's first key units, zero-padded (which order
// like the key where they differ), and the block's index.
struct SortItem {
  std::uint64_t prefix;
  std::size_t block;
};

// Whether every unit of the keys fits in a byte: their prefixes then hold
// eight units rather than four, and far fewer comparisons reach the keys.
[[nodiscard]] inline bool UnitsFitInBytes(TextView keys) {
  char16_t all = 0;
  for (const char16_t c : keys) all |= c;
  return all < 0x100;
}

// The first four key units, or eight where all keys' units fit in a byte.
[[nodiscard]] inline std::uint64_t KeyPrefix(TextView key, bool byte_units) {
  const std::size_t units = byte_units ? 8 : 4;
  const unsigned shift = byte_units ? 8 : 16;
  std::uint64_t p = 0;
  for (std::size_t i = 0; i < units; ++i) p = (p << shift) | (i < key.size() ? key[i] : 0);
  return p;
}

// The order of two keys as std::u16string_view::compare gives it, a unit
// after another, but four units at a time where they are the same, from
// `known_equal` units on (which a shared prefix has shown the same in both).
[[nodiscard]] inline int CompareKeys(TextView a, TextView b, std::size_t known_equal = 0) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = std::min(known_equal, n);
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= n; i += 4) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a.data() + i, sizeof x);
      std::memcpy(&y, b.data() + i, sizeof y);
      if (x != y) {
        const std::size_t unit = i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 16;
        return a[unit] < b[unit] ? -1 : 1;
      }
    }
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// How many units a prefix of KeyPrefix holds.
[[nodiscard]] inline std::size_t PrefixUnits(bool byte_units) { return byte_units ? 8 : 4; }

// The sorts tell their progress in two halves of twice the text's size:
// cutting the text into blocks (by the offset reached), then writing the result.
[[nodiscard]] inline std::int64_t SortProgressTotal(std::size_t text_size) {
  return 2 * static_cast<std::int64_t>(text_size);
}

// Runs task(0) .. task(count - 1), each on its own thread (task(0) on this
// one), every one under this thread's Work; the first exception a task
// throws (WorkCancelled) comes out here once all have ended.
inline void RunTasks(std::size_t count, const std::function<void(std::size_t)>& task) {
  const Work& work = Work::Current();
  work.ThrowIfCancelled();
  std::vector<std::exception_ptr> failures(count);
  auto run = [&](std::size_t i) {
    try {
      const WorkScope scope(work);
      task(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(count);
  for (std::size_t i = 1; i < count; ++i) threads.emplace_back(run, i);
  if (count > 0) run(0);
  for (auto& t : threads) t.join();
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The cores this process may run on: those of its affinity mask where the
// system tells them (taskset, a container's CPU set), else all of the machine's.
[[nodiscard]] inline std::size_t UsableCores() {
  static const std::size_t cores = [] {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
#endif
    return static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
  }();
  return cores;
}

// How many threads to share `items` pieces of work among: a power of two.
[[nodiscard]] inline std::size_t ThreadsFor(std::size_t items) {
  if (items < (1u << 16)) return 1;
  return std::bit_floor(std::min<std::size_t>(UsableCores(), 16));
}

// How many of the first `d` merged items come from `a` (the rest from `b`).
template <typename T, typename Less>
std::size_t SplitPoint(const T* a, std::size_t na, const T* b, std::size_t nb, std::size_t d, const Less& less) {
  std::size_t lo = d > nb ? d - nb : 0;
  std::size_t hi = std::min(d, na);
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (less(a[mid], b[d - mid - 1])) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// `less` that asks the thread's Work every 65,536 comparisons whether to
// stop, so that a sort is cancelled in a few milliseconds.
template <typename Less>
struct CancellableLess {
  const Less* less;
  const Work* work;
  template <typename T>
  bool operator()(const T& a, const T& b) const {
    thread_local std::uint32_t count = 0;
    if ((++count & 0xFFFF) == 0) work->ThrowIfCancelled();
    return (*less)(a, b);
  }
};

// std::sort of `items` by `less` on several threads: runs sorted apart, then
// merged pairwise, each merge cut into pieces so that all threads work.
template <typename T, typename Less>
void ParallelSortBy(std::vector<T>& items, const Less& less) {
  const std::size_t n = items.size();
  const std::size_t parts = ThreadsFor(n);
  if (parts == 1) {
    std::sort(items.begin(), items.end(), less);
    return;
  }
  std::vector<std::size_t> bounds(parts + 1);
  for (std::size_t i = 0; i <= parts; ++i) bounds[i] = n / parts * i + std::min(i, n % parts);
  RunTasks(parts,
           [&](std::size_t i) { std::sort(items.begin() + bounds[i], items.begin() + bounds[i + 1], less); });
  // Left uninitialised, so that the threads that merge into it touch its
  // pages first, each its own part, rather than this thread zeroing it all.
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>);
  std::unique_ptr<T[]> buffer(new T[n]);
  T* from = items.data();
  T* to = buffer.get();
  for (std::size_t width = 1; width < parts; width *= 2) {
    const std::size_t pieces = width * 2;  // per merge
    RunTasks(parts, [&](std::size_t task) {
      const std::size_t run = task / pieces * pieces;
      const std::size_t piece = task % pieces;
      const T* a = from + bounds[run];
      const T* b = from + bounds[run + width];
      const std::size_t na = bounds[run + width] - bounds[run];
      const std::size_t nb = bounds[run + pieces] - bounds[run + width];
      const std::size_t d0 = (na + nb) * piece / pieces;
      const std::size_t d1 = (na + nb) * (piece + 1) / pieces;
      const std::size_t i0 = SplitPoint(a, na, b, nb, d0, less);
      const std::size_t i1 = SplitPoint(a, na, b, nb, d1, less);
      std::merge(a + i0, a + i1, b + (d0 - i0), b + (d1 - i1), to + bounds[run] + d0, less);
    });
    std::swap(from, to);
  }
  if (from != items.data()) {
    RunTasks(parts,
             [&](std::size_t i) { std::copy(from + bounds[i], from + bounds[i + 1], items.data() + bounds[i]); });
  }
}

// Items in the order of their prefixes, ties by block.
[[nodiscard]] inline bool ByPrefixThenBlock(const SortItem& a, const SortItem& b) {
  return a.prefix != b.prefix ? a.prefix < b.prefix : a.block < b.block;
}

// Puts items sorted by ByPrefixThenBlock, where each prefix is KeyPrefix of
// the block's key, into the order of the keys themselves (ties by block),
// prefix after prefix: a run of items with the same first `units` units is
// sorted again by the next `units` of each key, its items whose keys end
// there first (by length: a key is after its own prefixes). Each key is read
// once per level rather than once per comparison, so a text of many lines
// that begin alike sorts without chasing keys through memory. The prefixes
// are left changed.
template <typename KeyOf>
void SortTiesByKey(std::vector<SortItem>& items, const KeyOf& key_of, bool byte_units) {
  const std::size_t units = PrefixUnits(byte_units);
  struct Run {
    std::size_t from, to, offset;  // items [from, to) share the keys' first `offset` units
  };
  // The runs of equal prefix in [from, to) onto `runs`, at `offset`.
  auto push_runs = [&](std::vector<Run>& runs, std::size_t from, std::size_t to, std::size_t offset) {
    for (std::size_t i = from; i < to;) {
      std::size_t j = i + 1;
      while (j < to && items[j].prefix == items[i].prefix) ++j;
      if (j - i > 1) runs.push_back({i, j, offset});
      i = j;
    }
  };
  auto refine = [&](std::size_t from, std::size_t to) {
    const Work& work = Work::Current();
    std::vector<Run> runs;
    push_runs(runs, from, to, units);
    std::size_t done = 0;
    while (!runs.empty()) {
      const Run run = runs.back();
      runs.pop_back();
      if (Work::AtCheck(++done)) work.ThrowIfCancelled();
      SortItem* first = items.data() + run.from;
      SortItem* last = items.data() + run.to;
      // The keys that end within the units shared go first, by length.
      SortItem* goes_on = std::partition(first, last, [&](const SortItem& item) {
        return key_of(item.block).size() <= run.offset;
      });
      for (SortItem* item = first; item != last; ++item) {
        const TextView key = key_of(item->block);
        item->prefix = item < goes_on ? key.size() : KeyPrefix(key.substr(run.offset), byte_units);
      }
      std::sort(first, goes_on, ByPrefixThenBlock);
      std::sort(goes_on, last, ByPrefixThenBlock);
      push_runs(runs, static_cast<std::size_t>(goes_on - items.data()), run.to, run.offset + units);
    }
  };
  // Parts cut between runs, one to a thread.
  const std::size_t n = items.size();
  const std::size_t parts = ThreadsFor(n);
  std::vector<std::size_t> bounds(parts + 1, n);
  bounds[0] = 0;
  for (std::size_t i = 1; i < parts; ++i) {
    std::size_t at = std::max(bounds[i - 1], n / parts * i);
    while (at > 0 && at < n && items[at].prefix == items[at - 1].prefix) ++at;
    bounds[i] = at;
  }
  RunTasks(parts, [&](std::size_t i) { refine(bounds[i], bounds[i + 1]); });
}

// ParallelSortBy, checking the Work of this thread while it sorts when there is one.
template <typename T, typename Less>
void ParallelSort(std::vector<T>& items, const Less& less) {
  const Work& work = Work::Current();
  if (&work == &Work::None()) {
    ParallelSortBy(items, less);
  } else {
    ParallelSortBy(items, CancellableLess<Less>{&less, &work});
  }
}

}  // namespace molvek
