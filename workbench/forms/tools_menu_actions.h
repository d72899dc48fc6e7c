// Fills a window's Tools menu from Tools.rel: its actions ITool(1) ..
// ITool(12), found by objectName, take the titles of the tools and are shown
// or hidden to match the list. The main window calls it at start, the tools
// editor after saving.
#pragma once

#include "workbench/tools/tools_state.h"

class QWidget;

namespace molvek {

class Dialogs;

// Rereads the file at `path` (empty: the Tools.rel of `state.folders`)
// into `state`; when that works, sets the menu.
// A file that exists and can't be read, or holds more than twelve tools, is
// reported; a missing file leaves the menu as it is without a word. A window
// without the twelve actions gets the message "No Form".
void FillToolsMenu(QWidget& window, ToolsState& state, Dialogs& dialogs, const QString& path = QString());

}  // namespace molvek
