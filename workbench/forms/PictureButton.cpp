#include "workbench/forms/PictureButton.h"

#include <QMouseEvent>

namespace molvek {

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
  setPixmap(picture);
  resize(picture.size());
  setMouseTracking(true);
  setLineWidth(1);
  setBorder(false);
}

PictureButton* PictureButton::Framed(const QPixmap& picture, QWidget* parent) {
  auto* button = new PictureButton(picture, parent);
  button->setAlignment(Qt::AlignCenter);
  button->setFixedSize(picture.size() + QSize(4, 4));
  return button;
}

void PictureButton::setBorder(bool on) { setFrameShape(on ? QFrame::Box : QFrame::NoFrame); }

void PictureButton::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) emit clicked();
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
  emit hovered();
  // Taken here: passed on, the move would reach the background behind the
  // picture, which clears the hint again.
  event->accept();
}

}  // namespace molvek
