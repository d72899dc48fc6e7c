// A picture that acts as a button, with a thin single border that can be
// switched on and off (the file dialog's Back, Open-folder and New-folder).
#pragma once

#include <QLabel>

namespace molvek {

class ImageButton : public QLabel {
  Q_OBJECT

 public:
  explicit ImageButton(const QPixmap& picture, QWidget* parent = nullptr);

  void setBorder(bool on);
  [[nodiscard]] bool hasBorder() const { return frameShape() == QFrame::Box; }

 signals:
  void clicked();
  void hovered();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace molvek
