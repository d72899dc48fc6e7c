// Sorting on several threads with a result that does not depend on their
// number (given a strict total order), for the sorts of lines and blocks.
#pragma once

#include "workbench/text/text.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace molvek {

// What the sorts sort: a block's first four key units, zero-padded (which
// order like the key where they differ), and the block's index.
struct SortItem {
  std::uint64_t prefix;
  std::size_t block;
};

[[nodiscard]] inline std::uint64_t KeyPrefix(TextView key) {
  std::uint64_t p = 0;
  for (std::size_t i = 0; i < 4; ++i) p = (p << 16) | (i < key.size() ? key[i] : 0);
  return p;
}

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

// How many threads to share `items` pieces of work among: a power of two.
[[nodiscard]] inline std::size_t ThreadsFor(std::size_t items) {
  if (items < (1u << 16)) return 1;
  const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
  return std::bit_floor(std::min<std::size_t>(hardware, 16));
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
  std::vector<T> merged(n);
  for (std::size_t width = 1; width < parts; width *= 2) {
    const std::size_t pieces = width * 2;  // per merge
    RunTasks(parts, [&](std::size_t task) {
      const std::size_t run = task / pieces * pieces;
      const std::size_t piece = task % pieces;
      const T* a = items.data() + bounds[run];
      const T* b = items.data() + bounds[run + width];
      const std::size_t na = bounds[run + width] - bounds[run];
      const std::size_t nb = bounds[run + pieces] - bounds[run + width];
      const std::size_t d0 = (na + nb) * piece / pieces;
      const std::size_t d1 = (na + nb) * (piece + 1) / pieces;
      const std::size_t i0 = SplitPoint(a, na, b, nb, d0, less);
      const std::size_t i1 = SplitPoint(a, na, b, nb, d1, less);
      std::merge(a + i0, a + i1, b + (d0 - i0), b + (d1 - i1), merged.data() + bounds[run] + d0, less);
    });
    items.swap(merged);
  }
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
