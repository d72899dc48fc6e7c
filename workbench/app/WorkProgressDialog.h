// The window that long work off the GUI thread shows: what runs, how far it
// has come (a percentage where the work tells it, a busy bar otherwise) and
// Cancel. It appears only after `kDelay`, so quick work never flashes it.
#pragma once

#include <QProgressDialog>

#include <chrono>
#include <cstdint>

namespace molvek {

class WorkProgressDialog : public QProgressDialog {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds kDelay{500};

  WorkProgressDialog(const QString& label, QWidget* parent);

  // `done` of `total` (any unit); a total of 0 shows the busy bar.
  void showProgress(std::int64_t done, std::int64_t total);
};

}  // namespace molvek
