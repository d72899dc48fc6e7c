// What the Tools menu shows: one entry per tool, in list order, captioned
// with its title; the entries beyond the list are hidden. The window binds
// the result to its actions ITool(1) .. ITool(12).
#pragma once

#include "workbench/tools/tool_list.h"

#include <array>

namespace molvek {

struct ToolMenuEntry {
  bool visible = false;
  QString caption;  // the title for a visible entry; a hidden one keeps its old caption
};

// Entry i - 1 stands for ITool(i).
[[nodiscard]] std::array<ToolMenuEntry, kMaxTools> ToolsMenuEntries(const ToolList& list);

// The objectName of the menu entry for slot i: "ITool(3)".
[[nodiscard]] QString ToolActionName(int slot);

}  // namespace molvek
