// A picture that acts as a button: a click on it (press and release of the
// left button inside it) emits clicked(), a move of the pointer over it
// hovered(). A thin single border can be switched on and off (the file
// dialog shows it round the picture under the pointer).
#pragma once

#include <QLabel>

namespace molvek {

class PictureButton : public QLabel {
  Q_OBJECT

 public:
  // A button of the picture's own size.
  explicit PictureButton(const QPixmap& picture, QWidget* parent = nullptr);

  // With room for the border: the picture centred, two pixels on each side.
  [[nodiscard]] static PictureButton* Framed(const QPixmap& picture, QWidget* parent);

  void setBorder(bool on);
  [[nodiscard]] bool hasBorder() const { return frameShape() == QFrame::Box; }

 signals:
  void clicked();
  void hovered();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace molvek
