/*
 * Joins the families' subcommands into one list, built on the first call and then shared.
 */
#include "cli/commands.h"

namespace molvek::cli {

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> all = [] {
    std::vector<Command> commands;
    for (auto family :
         {LineModelCommands, TransformCommands, SelectionCommands, LinesCommands, FindCommands, FileCommands}) {
      // The vector family() returns lives until this loop ends, so its elements can be moved out.
      for (auto& c : family()) commands.push_back(std::move(c));
    }
    return commands;
  }();
  return all;
}

}  // namespace molvek::cli
