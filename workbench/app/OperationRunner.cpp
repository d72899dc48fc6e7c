#include "workbench/app/OperationRunner.h"

#include "workbench/app/WorkProgressDialog.h"

#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <utility>

namespace molvek {
namespace {

// How often the dialog's bar follows the worker.
constexpr int kProgressEveryMs = 50;

// The job of this worker thread, for ReadInPlace; null on the GUI thread.
thread_local std::mutex* tls_reading = nullptr;
thread_local const std::atomic<bool>* tls_stop = nullptr;

}  // namespace

void OperationRunner::ReadInPlace(const std::function<void()>& read) {
  if (tls_reading == nullptr) {
    read();
    return;
  }
  const std::lock_guard lock(*tls_reading);
  if (tls_stop->load()) throw WorkCancelled();
  read();
}

OperationRunner::JobState::JobState()
    : work(stop, [this](std::int64_t done_now, std::int64_t total_now) {
        total.store(total_now, std::memory_order_relaxed);
        done.store(done_now, std::memory_order_relaxed);
      }) {}

OperationRunner::OperationRunner(QObject* parent) : QObject(parent), progress_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("OperationRunner"));
  progress_timer_->setInterval(kProgressEveryMs);
  connect(progress_timer_, &QTimer::timeout, this, &OperationRunner::showProgress);
}

OperationRunner::~OperationRunner() {
  if (job_) {
    job_->stop = true;
    const std::lock_guard reading_done(job_->reading);
  }
  for (const QPointer<QThread>& thread : std::as_const(threads_)) {
    if (thread) thread->wait();
  }
}

bool OperationRunner::run(QWidget* window, const QString& label, std::int64_t size, Job job,
                          std::function<void()> release) {
  if (isBusy()) return false;
  if (size <= threshold_) {
    if (Finish finish = job()) finish();
    return true;
  }
  startWorker(window, label, std::move(job), std::move(release));
  return true;
}

void OperationRunner::startWorker(QWidget* window, const QString& label, Job job, std::function<void()> release) {
  job_ = std::make_shared<JobState>();
  job_->release = std::move(release);
  QThread* thread = QThread::create([this, state = job_, job = std::move(job), gate = gate_]() mutable {
    Job run = std::exchange(job, nullptr);
    Finish finish;
    QString failure;
    {
      const WorkScope scope(state->work);
      tls_reading = &state->reading;
      tls_stop = &state->stop;
      try {
        if (gate) gate(state->work);
        finish = run();
      } catch (const WorkCancelled&) {
      } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
      }
      tls_reading = nullptr;
      tls_stop = nullptr;
    }
    if (state->stop) finish = nullptr;  // a result no one will take goes here, not on the GUI thread
    // The window is told first; the job's copies of big texts are let go
    // afterwards, here, while the window is already usable again.
    QMetaObject::invokeMethod(
        this,
        [this, state, finish = std::move(finish), failure]() mutable {
          workerEnded(state, std::move(finish), failure);
        },
        Qt::QueuedConnection);
    run = nullptr;
  });
  thread->setObjectName(QStringLiteral("OperationWorker"));
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  threads_.removeAll(nullptr);
  threads_ << thread;
  emit busyChanged(true);  // the window locks its controls, not the dialog made next
  dialog_ = new WorkProgressDialog(label, window);
  connect(dialog_, &QProgressDialog::canceled, this, &OperationRunner::cancel);
  progress_timer_->start();
  thread->start();
}

void OperationRunner::cancel() {
  if (!job_) return;
  job_->stop = true;
  if (job_->release) job_->release();
  { const std::lock_guard reading_done(job_->reading); }  // a piece of a pane being read, a few ms at most
  job_.reset();
  endJob();
}

bool OperationRunner::isWorkerRunning() const {
  return std::any_of(threads_.begin(), threads_.end(),
                     [](const QPointer<QThread>& thread) { return thread && thread->isRunning(); });
}

WorkProgressDialog* OperationRunner::progressDialog() const {
  return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr;
}

void OperationRunner::showProgress() {
  if (dialog_ && job_) dialog_->showProgress(job_->done.load(), job_->total.load());
}

void OperationRunner::endJob() {
  progress_timer_->stop();
  if (dialog_) {
    dialog_->hide();
    dialog_->deleteLater();
  }
  emit busyChanged(false);
}

void OperationRunner::workerEnded(const std::shared_ptr<JobState>& job, Finish finish, const QString& failure) {
  if (job != job_) return;  // cancelled: the window was unlocked then
  job_.reset();
  // The window is unlocked first: the panes take the result only when writable.
  endJob();
  if (finish) finish();
  if (!failure.isEmpty()) emit jobFailed(failure);
}

}  // namespace molvek
