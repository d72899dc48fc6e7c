// Program-wide state of the tools, the interface language and the About box:
// it outlives the windows that use it. The program has one (ProgramTools());
// tests make their own.
#pragma once

#include "workbench/tools/language.h"
#include "workbench/tools/tool_list.h"

namespace molvek {

struct ToolsState {
  ToolList tools;                          // ToolTable and ToolCount
  std::int16_t LanguageIndex = kEnglish;   // set to English at start, then by the tools editor
  QString AboutDescription;                // set by the main window at start
  QString command_word;                    // the language word of the command line
  bool told_too_many_tools = false;        // a Tools.rel of more than twelve tools was reported
};

// The program's state; its command word comes from the application's arguments.
[[nodiscard]] ToolsState& ProgramTools();

}  // namespace molvek
