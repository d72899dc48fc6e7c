// The main window's Selection and Edition menus.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::OnOpSel(int) {
  // OpSel(0)..OpSel(3): selection data, swap two words, invert, invert groups of N.
}

void FFrm::OnOpEd(int) {
  // OpEd(0)/OpEd(1): swap the selection with the previous or the next word.
}

}  // namespace molvek
