/*
 * Draws the picture from fixed coordinates in the 48-unit frame, and scales a painter to fill an
 * image of another size with it. Later shapes cover earlier ones, so the ground comes first and
 * the arrow last.
 */
#include "workbench/layout/program_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace molvek {

// Leaves the painter's pen and brush changed.
void PaintProgramPicture(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 70, 150));
  p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);

  // The two panes, with lines of text.
  for (const double top : {7.0, 27.0}) {
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, top, 32, 14), 2, 2);
    p.setBrush(QColor(150, 165, 190));
    p.drawRect(QRectF(11, top + 3.5, 20, 2));
    p.drawRect(QRectF(11, top + 8.5, 14, 2));
  }
  // The arrow between them: the source becomes the result.
  QPainterPath arrow;
  arrow.moveTo(34, 19);
  arrow.lineTo(40, 19);
  arrow.lineTo(40, 26);
  arrow.lineTo(43, 26);
  arrow.lineTo(37, 32);
  arrow.lineTo(31, 26);
  arrow.lineTo(34, 26);
  arrow.closeSubpath();
  p.setBrush(QColor(245, 160, 40));
  p.drawPath(arrow);
}

QImage ProgramPicture(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels until filled.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The cast keeps the fraction: 16 / 48 in integers would scale everything to 0.
  p.scale(size / double(kProgramPictureFrame), size / double(kProgramPictureFrame));
  PaintProgramPicture(p);
  return image;
}

}  // namespace molvek
