// Writes the program's picture as an icon file: make_icon OUTPUT.ico
#include "workbench/layout/program_picture.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!molvek::ProgramPicture(48).save(QString::fromLocal8Bit(argv[1]), "ICO")) {
    std::fprintf(stderr, "make_icon: can't write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
