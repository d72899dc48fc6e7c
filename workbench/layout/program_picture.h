// The program's picture: two text panes with an arrow from the upper to the
// lower. The main window's icon and the About box's Im/Molvek.ico, which is
// drawn from it at build time.
#pragma once

#include <QImage>

namespace molvek {

// The picture drawn at `size` x `size` pixels, on a transparent ground.
[[nodiscard]] QImage ProgramPicture(int size);

}  // namespace molvek
