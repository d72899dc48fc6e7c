#include "workbench/app/OperationRunner.h"

#include "workbench/app/WorkProgressDialog.h"

#include <QThread>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <utility>

namespace molvek {
namespace {

// How often the dialog's bar follows the worker.
constexpr int kProgressEveryMs = 50;

}  // namespace

OperationRunner::OperationRunner(QObject* parent)
    : QObject(parent),
      work_(stop_,
            [this](std::int64_t done, std::int64_t total) {
              total_.store(total, std::memory_order_relaxed);
              done_.store(done, std::memory_order_relaxed);
            }),
      progress_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("OperationRunner"));
  progress_timer_->setInterval(kProgressEveryMs);
  connect(progress_timer_, &QTimer::timeout, this, &OperationRunner::showProgress);
}

OperationRunner::~OperationRunner() {
  if (thread_ == nullptr) return;
  stop_ = true;
  thread_->wait();
  delete thread_;
}

bool OperationRunner::run(QWidget* window, const QString& label, std::int64_t size, Job job) {
  if (isBusy()) return false;
  if (size <= threshold_) {
    if (Finish finish = job()) finish();
    return true;
  }
  startWorker(window, label, std::move(job));
  return true;
}

void OperationRunner::startWorker(QWidget* window, const QString& label, Job job) {
  stop_ = false;
  done_ = 0;
  total_ = 0;
  finish_ = nullptr;
  failure_.clear();
  thread_ = QThread::create([this, job = std::move(job), gate = gate_] {
    const WorkScope scope(work_);
    try {
      if (gate) gate(work_);
      finish_ = job();
    } catch (const WorkCancelled&) {
      finish_ = nullptr;
    } catch (const std::exception& e) {
      failure_ = QString::fromLocal8Bit(e.what());
    }
  });
  thread_->setObjectName(QStringLiteral("OperationWorker"));
  connect(thread_, &QThread::finished, this, &OperationRunner::workerEnded);
  emit busyChanged(true);  // the window locks its controls, not the dialog made next
  dialog_ = new WorkProgressDialog(label, window);
  connect(dialog_, &QProgressDialog::canceled, this, &OperationRunner::cancel);
  progress_timer_->start();
  thread_->start();
}

void OperationRunner::cancel() { stop_ = true; }

WorkProgressDialog* OperationRunner::progressDialog() const {
  return dialog_ && dialog_->isVisible() ? dialog_.data() : nullptr;
}

void OperationRunner::showProgress() {
  if (dialog_) dialog_->showProgress(done_.load(), total_.load());
}

void OperationRunner::workerEnded() {
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  progress_timer_->stop();
  if (dialog_) {
    dialog_->hide();
    dialog_->deleteLater();
  }
  Finish finish = stop_ ? nullptr : std::exchange(finish_, nullptr);
  finish_ = nullptr;
  const QString failure = std::exchange(failure_, QString());
  // The window is unlocked first: the panes take the result only when writable.
  emit busyChanged(false);
  if (finish) finish();
  if (!failure.isEmpty() && !stop_) emit jobFailed(failure);
}

}  // namespace molvek
