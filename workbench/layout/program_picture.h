// The program's picture: two text panes with an arrow from the upper to the
// lower. The main window's icon and the About box's Im/Molvek.ico, which is
// drawn from it at build time.
#pragma once

#include <QImage>

class QPainter;

namespace molvek {

// The side of the frame PaintProgramPicture draws in.
inline constexpr int kProgramPictureFrame = 48;

// Draws the picture in a kProgramPictureFrame square at the painter's origin;
// scale the painter for other sizes. One drawing for every picture made of it
// (the icons at each size, the scalable one).
void PaintProgramPicture(QPainter& p);

// The picture drawn at `size` x `size` pixels, on a transparent ground.
[[nodiscard]] QImage ProgramPicture(int size);

}  // namespace molvek
