/*
 * Holds one ToolsState, built on the first call and shared by callers.
 */
#include "workbench/tools/tools_state.h"

namespace molvek {

ToolsState& ProgramTools() {
  static ToolsState state;
  return state;
}

}  // namespace molvek
