#include "workbench/forms/ImageButton.h"

#include <QMouseEvent>

namespace molvek {

ImageButton::ImageButton(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
  setPixmap(picture);
  setAlignment(Qt::AlignCenter);
  setFixedSize(picture.size() + QSize(4, 4));
  setMouseTracking(true);
  setLineWidth(1);
  setBorder(false);
}

void ImageButton::setBorder(bool on) { setFrameShape(on ? QFrame::Box : QFrame::NoFrame); }

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  QLabel::mouseReleaseEvent(event);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
  emit hovered();
  // Taken here: passed on, the move would reach the background behind the
  // image, which clears the hint again.
  event->accept();
}

}  // namespace molvek
