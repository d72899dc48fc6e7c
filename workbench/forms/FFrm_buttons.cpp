// The main window's transform buttons and the Paragraph frame.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::OnBt(int) {
  // Bt(0)..Bt(9): letter case, concat, empty lines, trailing blanks, numbering, alphabet, symbols.
}

void FFrm::OnOpL(int) {
  // OpL(0)/OpL(1): the quote style of the concat button.
}

void FFrm::OnOpTrim() {
  // OpTrim: trimming for the concat button.
}

void FFrm::OnOpPars() {
  // OpPars: the bracket count of Text1.
}

}  // namespace molvek
