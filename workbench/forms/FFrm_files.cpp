// The main window's File menu: new, open, save.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::OnOpFtx(int) {
  // OpFtx(0)..OpFtx(3): new, open into Text1, save Text2, save Text1.
}

}  // namespace molvek
