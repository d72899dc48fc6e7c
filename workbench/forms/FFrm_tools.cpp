// The main window's Tools and Info menus.
#include "workbench/forms/FFrm.h"

#include "platform/launch.h"
#include "workbench/app/Dialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FTools.h"
#include "workbench/forms/Fabout.h"
#include "workbench/forms/tools_menu_actions.h"
#include "workbench/tools/about.h"
#include "workbench/tools/tool_launch.h"

namespace molvek {

// The qualifier is needed: an unqualified FillToolsMenu would find this member, which takes no
// arguments, and not the namespace function of the same name.
void FFrm::FillToolsMenu() { molvek::FillToolsMenu(*this, program_.Tools, dialogs_); }

void FFrm::OnOpEdTools() { ShowToolsEditor(this, program_, program_.Tools, dialogs_); }

// The index is passed on as received; LaunchTool answers with ok or a message, and a start that
// succeeded shows nothing.
void FFrm::OnITool(int index) {
  const LaunchResult launched =
      LaunchTool(program_.Tools.tools, index, PlatformToolStarter(), program_.Tools.folders);
  if (!launched.ok) dialogs_.ShowMessage(this, launched.message, QStringLiteral("MOLVEK"));
}

void FFrm::OnOpInfo() {
  const StartResult opened = OpenInTextEditor(QStringLiteral("Info.txt"));
  if (!opened.ok) {
    dialogs_.ShowMessage(this,
                         QStringLiteral("Info.txt can't be opened in the text editor: %1.").arg(opened.reason),
                         QStringLiteral("MOLVEK"));
  }
}

// The constants are Latin-1 char data, so they are converted before ShowAbout, which builds the
// box or refreshes the open one.
void FFrm::OnOpQuant() {
  ShowAbout(program_, QString::fromLatin1(kAboutPicturePath), QString::fromLatin1(kAboutVersion),
            QString::fromLatin1(kAboutYear));
}

}  // namespace molvek
