// The main window's Find menu: find and find next.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::OnOpCerc() {
  // OpCerc (Ctrl+F): shows the Find form, kept in find_form_.
}

void FFrm::OnCercMes() {
  // CercMes (F3): finds the next occurrence of the last search.
}

}  // namespace molvek
