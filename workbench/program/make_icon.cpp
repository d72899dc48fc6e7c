// Writes the program's picture, drawn once by PaintProgramPicture, as files:
//   make_icon OUTPUT.ico           the About box's picture
//   make_icon --theme FOLDER NAME  the desktop's icons, laid out as an icon theme:
//                                  FOLDER/<N>x<N>/apps/NAME.png and FOLDER/scalable/apps/NAME.svg
#include "workbench/layout/program_picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <string_view>

namespace {

// The sizes the hicolor theme's fixed-size folders hold, from 16 to 256.
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool WritePng(const QString& folder, const QString& name, int size) {
  const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
  return QDir().mkpath(apps) && molvek::ProgramPicture(size).save(apps + '/' + name + ".png", "PNG");
}

bool WriteSvg(const QString& folder, const QString& name) {
  const QString apps = folder + "/scalable/apps";
  if (!QDir().mkpath(apps)) return false;
  QSvgGenerator svg;
  svg.setFileName(apps + '/' + name + ".svg");
  svg.setSize(QSize(molvek::kProgramPictureFrame, molvek::kProgramPictureFrame));
  svg.setViewBox(QRect(0, 0, molvek::kProgramPictureFrame, molvek::kProgramPictureFrame));
  svg.setTitle(QStringLiteral("MOLVEK"));
  QPainter p;
  if (!p.begin(&svg)) return false;
  p.setRenderHint(QPainter::Antialiasing);
  molvek::PaintProgramPicture(p);
  return p.end();
}

bool WriteTheme(const QString& folder, const QString& name) {
  for (const int size : kThemeSizes) {
    if (!WritePng(folder, name, size)) return false;
  }
  return WriteSvg(folder, name);
}

int Usage() {
  std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n       make_icon --theme FOLDER NAME\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const bool theme = argc == 4 && std::string_view(argv[1]) == "--theme";
  if (argc != 2 && !theme) return Usage();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString target = QString::fromLocal8Bit(argv[theme ? 2 : 1]);
  const bool written =
      theme ? WriteTheme(target, QString::fromLocal8Bit(argv[3])) : molvek::ProgramPicture(48).save(target, "ICO");
  if (!written) {
    std::fprintf(stderr, "make_icon: can't write %s\n", argv[theme ? 2 : 1]);
    return 1;
  }
  return 0;
}
