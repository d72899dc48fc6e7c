#include "workbench/layout/program_picture.h"

#include <QImage>

#include <gtest/gtest.h>

namespace molvek {
namespace {

TEST(ProgramPicture, FillsItsSquareOnATransparentGround) {
  for (const int size : {16, 32, 48}) {
    const QImage picture = ProgramPicture(size);
    ASSERT_EQ(picture.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << size;                  // the rounded corner
    EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 2)), 255) << size;  // inside the picture
  }
}

// Im/Molvek.ico beside the program is this very drawing.
TEST(ProgramPicture, IsWhatTheIconFileHolds) {
  QImage icon(QStringLiteral(MOLVEK_PROGRAM_FOLDER "/Im/Molvek.ico"));
  ASSERT_FALSE(icon.isNull());
  const QImage drawn = ProgramPicture(48).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32), drawn);
}

}  // namespace
}  // namespace molvek
