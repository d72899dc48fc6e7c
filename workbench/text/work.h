// The link between a long text operation and whoever waits for it: whether
// to stop, and how far it has come.
//
// A Work holds a pointer to a stop flag that another thread may set, and a
// function told how much is done. The operations read the Work of their
// thread (`Work::Current()`): the one a `WorkScope` installed, or `None()`,
// which never stops and tells no one. So a row of the operations table keeps
// its function's shape, and the command line and every caller that installs
// nothing run as before.
//
// A long loop calls `Check(done, total)` every `kWorkStride` items; once the
// flag is set that throws `WorkCancelled`, which the one who set the flag
// catches. A cancelled operation gives no result and changes nothing it was
// given.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>

namespace molvek {

// How many items (lines, blocks, matches, thousands of characters) a loop
// does between two checks: a few milliseconds of work at most.
inline constexpr std::size_t kWorkStride = 4096;

// Thrown by an operation whose Work was cancelled.
class WorkCancelled : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "the work was cancelled"; }
};

class Work {
 public:
  using ProgressFunction = std::function<void(std::int64_t done, std::int64_t total)>;

  // Never cancelled, tells no one.
  [[nodiscard]] static const Work& None();
  // The Work of this thread: the innermost WorkScope's, or None().
  [[nodiscard]] static const Work& Current();

  Work() = default;
  explicit Work(const std::atomic<bool>& stop, ProgressFunction progress = {})
      : stop_(&stop), progress_(std::move(progress)) {}

  [[nodiscard]] bool Cancelled() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  // Tells how much of `total` is done (the same unit each time; never less than before).
  void Progress(std::int64_t done, std::int64_t total) const {
    if (progress_) progress_(done, total);
  }
  // Throws WorkCancelled once cancelled; otherwise tells the progress.
  void Check(std::int64_t done, std::int64_t total) const {
    if (Cancelled()) throw WorkCancelled();
    Progress(done, total);
  }
  // Throws WorkCancelled once cancelled.
  void ThrowIfCancelled() const {
    if (Cancelled()) throw WorkCancelled();
  }
  // True every kWorkStride-th item: where a loop checks.
  [[nodiscard]] static constexpr bool AtCheck(std::size_t item) { return item % kWorkStride == 0; }

 private:
  const std::atomic<bool>* stop_ = nullptr;
  ProgressFunction progress_;
};

// How far into `whole` the view `part` of it starts, for a progress report;
// the end of `whole` for an empty view of nothing (LineWalker's lines past the
// last line break's piece).
[[nodiscard]] inline std::int64_t OffsetIn(std::u16string_view whole, std::u16string_view part) {
  if (part.data() == nullptr) return static_cast<std::int64_t>(whole.size());
  return part.data() - whole.data();
}

// Makes `work` the Work of this thread for its lifetime (the one before comes back after).
class WorkScope {
 public:
  explicit WorkScope(const Work& work);
  ~WorkScope();
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

 private:
  const Work* previous_;
};

}  // namespace molvek
