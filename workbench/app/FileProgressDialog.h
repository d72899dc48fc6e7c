// The progress dialog with Cancel that opening or saving a big text shows.
//
// Below a few megabytes no dialog is made and the callback is empty. The
// dialog is modal, so nothing else can change the panes while the events
// that let Cancel be pressed are handled between chunks.
#pragma once

#include "platform/files.h"

#include <QString>

#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

namespace molvek {

class FileProgressDialog {
 public:
  // Texts up to this many bytes go without a dialog.
  static constexpr std::int64_t kThreshold = std::int64_t{4} << 20;

  FileProgressDialog(QWidget* parent, const QString& label, std::int64_t bytes);
  ~FileProgressDialog();

  // For ReadFileBytes and SaveFileBytes: moves the bar, lets Cancel be
  // pressed, and asks to stop once it was. Empty when no dialog is shown.
  [[nodiscard]] FileProgress Callback();
  [[nodiscard]] bool Cancelled() const;

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace molvek
