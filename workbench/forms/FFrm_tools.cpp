// The main window's Tools and Info menus.
#include "workbench/forms/FFrm.h"

namespace molvek {

void FFrm::FillToolsMenu() {
  // Sets the captions and visibility of ITool(1)..ITool(12) from the tools list.
}

void FFrm::OnOpEdTools() {
  // OpEdTools: shows the tools editor.
}

void FFrm::OnITool(int) {
  // ITool(1)..ITool(12): starts the tool of that entry.
}

void FFrm::OnOpInfo() {
  // OpInfo: opens the Info file in the system's text editor.
}

void FFrm::OnOpQuant() {
  // OpQuant: shows the About box.
}

}  // namespace molvek
