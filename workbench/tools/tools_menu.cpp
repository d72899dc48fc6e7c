/*
 * Shifts list slots, counted from 1, to menu entries counted from 0.
 */
#include "workbench/tools/tools_menu.h"

namespace molvek {

std::array<ToolMenuEntry, kMaxTools> ToolsMenuEntries(const ToolList& list) {
  std::array<ToolMenuEntry, kMaxTools> entries;
  // With two tools, entries 2 to 11 stay hidden.
  for (int i = 1; i <= list.ToolCount && i <= kMaxTools; ++i) {
    entries[i - 1] = {true, list.ToolTable[i].Title};
  }
  return entries;
}

QString ToolActionName(int slot) { return QStringLiteral("ITool(%1)").arg(slot); }

}  // namespace molvek
