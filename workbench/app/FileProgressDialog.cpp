/*
 * Shows progress in thousandths for big texts and reports Cancel as a false return from the
 * callback, which captures this and so must not outlive the object.
 */
#include "workbench/app/FileProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace molvek {

FileProgressDialog::FileProgressDialog(QWidget* parent, const QString& label, std::int64_t bytes) {
  if (bytes <= kThreshold) return;
  dialog_ = std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000, parent);
  dialog_->setObjectName(QStringLiteral("FileProgress"));
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(0);
  dialog_->setAutoClose(false);
  // With auto-reset, reaching 1000 would also clear the cancelled state.
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

FileProgressDialog::~FileProgressDialog() = default;

FileProgress FileProgressDialog::Callback() {
  if (!dialog_) return {};
  return [this](std::int64_t done, std::int64_t total) {
    // A zero total leaves the bar alone; 6 of 8 million bytes gives 750.
    if (total > 0) dialog_->setValue(static_cast<int>(done * 1000 / total));
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
  };
}

bool FileProgressDialog::Cancelled() const { return dialog_ && dialog_->wasCanceled(); }

}  // namespace molvek
