#include "workbench/tools/tools_state.h"

#include <QCoreApplication>

namespace molvek {

ToolsState& ProgramTools() {
  static ToolsState state = [] {
    ToolsState s;
    if (QCoreApplication::instance()) s.command_word = CommandLineWord(QCoreApplication::arguments());
    return s;
  }();
  return state;
}

}  // namespace molvek
