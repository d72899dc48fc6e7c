// Program-wide state of the tools list: it outlives the windows that use it.
// The program's is part of its ProgramState (workbench/app/ProgramState.h),
// beside the language index, the About description and the command-line
// word; tests make their own.
#pragma once

#include "platform/program_folders.h"
#include "workbench/tools/tool_list.h"

namespace molvek {

struct ToolsState {
  ToolList tools;                    // ToolTable and ToolCount
  bool told_too_many_tools = false;  // a Tools.rel of more than twelve tools was reported
  ProgramFolders folders;            // where Tools.rel, Lng.txt and batch files are (beside the program)
};

}  // namespace molvek
