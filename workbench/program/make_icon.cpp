// Draws the workbench's picture, two text panes with an arrow from the upper
// to the lower, and writes it as an icon file: make_icon OUTPUT.ico
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage Draw(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 48.0, size / 48.0);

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
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!Draw(48).save(QString::fromLocal8Bit(argv[1]), "ICO")) {
    std::fprintf(stderr, "make_icon: can't write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
