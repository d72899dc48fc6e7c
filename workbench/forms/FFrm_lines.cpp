// The main window's Lines menu and the key-line extraction controls.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::OnOpLin(int index) {
  if (index == 5) {
    OnOpLinSort();
    return;
  }
  // OpLin(0)..OpLin(18) except 5: the line operations from Text1 into Text2.
}

void FFrm::OnBtXtr() {
  // BtXtr: extracts the lines of Text1 that hold the key IdClau.
}

void FFrm::OnBtInsL() {
  // BtInsL: inserts empty lines into the text.
}

void FFrm::OnIdClauChange() {
  // IdClau changed: EtClau echoes the key.
}

}  // namespace molvek
