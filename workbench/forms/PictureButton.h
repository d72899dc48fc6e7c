// A picture that acts as a button: a click on it (press and release of the
// left button inside it) emits clicked(), a move of the pointer over it
// hovered(). A thin single border can be switched on and off (the file
// dialog shows it round the picture under the pointer). From the keyboard it
// takes the focus by Tab and is clicked by Space or Enter; a screen reader
// sees a button (its accessible name says what it does).
#pragma once

#include <QLabel>

namespace molvek {

class PictureButton : public QLabel {
  Q_OBJECT

 public:
  // A button of the picture's own size (its size in device-independent
  // pixels: a picture drawn at a device pixel ratio of 2 stays sharp).
  explicit PictureButton(const QPixmap& picture, QWidget* parent = nullptr);

  // With room for the border: the picture centred, two pixels on each side.
  [[nodiscard]] static PictureButton* Framed(const QPixmap& picture, QWidget* parent);

  void setBorder(bool on);
  [[nodiscard]] bool hasBorder() const { return frameShape() == QFrame::Box; }
  // Emits clicked(), as a click with the mouse does.
  void click();

 signals:
  void clicked();
  void hovered();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace molvek
