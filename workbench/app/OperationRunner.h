// The one runner of the window's operations and file work.
//
// A job that works on a text of up to `kThreshold` characters runs here and
// at once, as it always did. A bigger one runs on a thread of its own under a
// Work (workbench/text/work.h) whose stop flag the progress dialog's Cancel
// sets; meanwhile the GUI thread keeps painting and answering, and `busy`
// tells the window to lock what would start other work or change the panes.
// Only one job runs at a time: `run` refuses another while one is running.
// Cancel unlocks the window at once; the cancelled job's thread stops at its
// next check and lets go of its texts, apart from any later job.
//
// A job gives back what to do on the GUI thread when it is done (write its
// result to a pane through the Pane API, show a message); a cancelled job
// (WorkCancelled) gives nothing, so the panes and files stay as they were.
#pragma once

#include "workbench/text/work.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class QTimer;
class QWidget;

namespace molvek {

class WorkProgressDialog;

class OperationRunner : public QObject {
  Q_OBJECT

 public:
  // Texts of more characters (files of more bytes) than this run off the GUI thread.
  static constexpr std::int64_t kThreshold = std::int64_t{4} << 20;

  // What a job leaves for the GUI thread; empty when there is nothing to do.
  using Finish = std::function<void()>;
  // The work itself, run under Work::Current(): on the worker thread, or here for a small text.
  using Job = std::function<Finish()>;

  explicit OperationRunner(QObject* parent = nullptr);
  // Cancels a running job and waits for it to end; its result is dropped.
  ~OperationRunner() override;

  // Runs `job` on a text of `size` characters, then its Finish here. The
  // progress dialog shows `label` over `window`. False, and nothing runs,
  // while another job is running.
  //
  // A job that reads a pane's text in place (Pane::pieces) rather than a
  // copy gives a `release`: run here when the job is cancelled, before the
  // window is unlocked and the panes can change, it ends the worker's
  // reading of the pane (LentPieces::Revoke).
  bool run(QWidget* window, const QString& label, std::int64_t size, Job job, std::function<void()> release = {});

  // The same for a job that computes a value (on the worker thread for a big
  // text) that `show` then takes here.
  template <typename Compute, typename Show>
  bool runText(QWidget* window, const QString& label, std::int64_t size, Compute compute, Show show,
               std::function<void()> release = {}) {
    return run(
        window, label, size,
        [compute = std::move(compute), show = std::move(show)]() mutable -> Finish {
          auto result = std::make_shared<decltype(compute())>(compute());
          return [result, show]() mutable { show(std::move(*result)); };
        },
        std::move(release));
  }

  // True when a job on a text of `size` characters runs on the worker thread.
  [[nodiscard]] bool runsApart(std::int64_t size) const { return size > threshold_; }

  // For a job: runs `read`, a piece of reading a locked pane's bytes in place
  // (Pane::storedView), or a call into a pane's editor (the room of a
  // document, Pane::makeDocumentApart), unless the job was cancelled: then it throws
  // WorkCancelled. Cancel, which makes the panes writable again, first waits
  // for the piece being read, so nothing reads a pane once it can change.
  static void ReadInPlace(const std::function<void()>& read);

  [[nodiscard]] bool isBusy() const { return job_ != nullptr; }
  // Stops the running job: the window is unlocked at once and nothing the job
  // would have written is written; its thread ends within a tenth of a
  // second, letting go of its copies of the text meanwhile.
  void cancel();
  // True while a worker thread, even one whose job was cancelled, is still running.
  [[nodiscard]] bool isWorkerRunning() const;
  // The progress dialog of the running job once it shows, or null.
  [[nodiscard]] WorkProgressDialog* progressDialog() const;

  [[nodiscard]] std::int64_t threshold() const { return threshold_; }
  // For tests: a lower threshold drives the worker thread with a modest text.
  void setThreshold(std::int64_t characters) { threshold_ = characters; }
  // For tests: runs on the worker thread before each job, to hold it (until
  // the Work is cancelled, say) while the window is looked at.
  void setWorkerGate(std::function<void(const Work&)> gate) { gate_ = std::move(gate); }

 signals:
  // True when a job starts on the worker thread, false once it has ended
  // and its Finish (if any) has run.
  void busyChanged(bool busy);
  // A job on the worker thread threw something other than WorkCancelled.
  void jobFailed(const QString& what);

 private:
  // What one job on the worker thread shares with this thread.
  struct JobState {
    std::atomic<bool> stop{false};
    std::mutex reading;  // held while the job reads a pane in place
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    Work work;
    std::function<void()> release;  // ends the job's reading of a pane, on Cancel
    JobState();
  };

  void startWorker(QWidget* window, const QString& label, Job job, std::function<void()> release);
  void workerEnded(const std::shared_ptr<JobState>& job, Finish finish, const QString& failure);
  // Unlocks the window: busyChanged(false); the dialog goes.
  void endJob();
  void showProgress();

  std::int64_t threshold_ = kThreshold;
  std::function<void(const Work&)> gate_;
  std::shared_ptr<JobState> job_;  // the running job's, null when none runs
  // The worker threads that may still be running (a cancelled job's, letting go of its texts).
  QList<QPointer<QThread>> threads_;
  QPointer<WorkProgressDialog> dialog_;
  QTimer* progress_timer_ = nullptr;
};

}  // namespace molvek
