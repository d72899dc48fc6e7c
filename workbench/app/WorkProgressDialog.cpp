#include "workbench/app/WorkProgressDialog.h"

#include <algorithm>

namespace molvek {

WorkProgressDialog::WorkProgressDialog(const QString& label, QWidget* parent)
    : QProgressDialog(label, QStringLiteral("Cancel"), 0, 100, parent) {
  setObjectName(QStringLiteral("WorkProgress"));
  setWindowTitle(QStringLiteral("MOLVEK"));
  // Not modal: the window keeps scrolling and answering; what would start
  // other work is disabled by its owner instead.
  setWindowModality(Qt::NonModal);
  setAutoClose(false);
  setAutoReset(false);
  setMinimumDuration(static_cast<int>(kDelay.count()));
  setValue(0);  // at its minimum, QProgressDialog shows itself once kDelay has passed
}

void WorkProgressDialog::showProgress(std::int64_t done, std::int64_t total) {
  // Before it shows, a step past the minimum would let QProgressDialog show it early.
  if (!isVisible()) return;
  if (total <= 0) {
    setRange(0, 0);
    return;
  }
  setRange(0, 100);
  setValue(static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100)));
}

}  // namespace molvek
