// A picture that acts as a button: a click on it (press and release of the
// left button inside it) emits clicked().
#pragma once

#include <QLabel>

namespace molvek {

class PictureButton : public QLabel {
  Q_OBJECT

 public:
  explicit PictureButton(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace molvek
