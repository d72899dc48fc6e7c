// Program-wide state of the tools list: it outlives the windows that use it.
// The program has one (ProgramTools()); tests make their own. The language
// index, the About description and the command-line word are program-wide
// state of the workbench (workbench/app/ProgramState.h).
#pragma once

#include "workbench/tools/tool_list.h"

namespace molvek {

struct ToolsState {
  ToolList tools;                     // ToolTable and ToolCount
  bool told_too_many_tools = false;   // a Tools.rel of more than twelve tools was reported
};

// The program's tools list.
[[nodiscard]] ToolsState& ProgramTools();

}  // namespace molvek
