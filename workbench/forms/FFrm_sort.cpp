// The main window's sorting entry of the Lines menu.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::OnOpLinSort() {
  // OpLin(5): shows the sorting form (kept in sort_form_) and sorts Text1 into Text2.
}

}  // namespace molvek
