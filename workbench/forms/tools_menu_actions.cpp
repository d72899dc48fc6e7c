/*
 * Reads the tools into the shared state, reports what the reading has to say, then finds the
 * actions and sets them from the list.
 */
#include "workbench/forms/tools_menu_actions.h"

#include "workbench/app/Dialogs.h"
#include "workbench/tools/tool_files.h"
#include "workbench/tools/tools_menu.h"

#include <QAction>
#include <QWidget>

namespace molvek {

void FillToolsMenu(QWidget& window, ToolsState& state, Dialogs& dialogs, const QString& path) {
  const QString file = path.isEmpty() ? ToolsFileToRead(state.folders) : path;
  const ReadToolsResult read = ReadTools(state.tools, file);
  const QString message = ReadToolsMessage(read, file, &state.told_too_many_tools);
  // Shown before the test of read.ok, so that a failed read is still reported.
  if (!message.isEmpty()) dialogs.ShowMessage(&window, message, QStringLiteral("MOLVEK"));
  if (!read.ok) return;
  // All actions are found before one is changed: a window lacking one keeps its menu untouched.
  std::array<QAction*, kMaxTools> actions{};
  for (int i = 1; i <= kMaxTools; ++i) {
    // Names count from 1, the array from 0: ITool(12) lands in actions[11].
    actions[i - 1] = window.findChild<QAction*>(ToolActionName(i));
    if (!actions[i - 1]) {
      dialogs.ShowMessage(&window, QStringLiteral("No Form"), QStringLiteral("MOLVEK"));
      return;
    }
  }
  const auto entries = ToolsMenuEntries(state.tools);
  for (int i = 0; i < kMaxTools; ++i) {
    if (entries[i].visible) actions[i]->setText(entries[i].caption);
    actions[i]->setVisible(entries[i].visible);
  }
}

}  // namespace molvek
