// The Selection and Edition menus and the sorting window, from the
// operations table: selection-data, swap-two-words, reverse, reverse-groups,
// swap-with-previous, swap-with-next, sort.
#include "cli/commands.h"
#include "workbench/ops/operations.h"

namespace molvek::cli {

std::vector<Command> SelectionCommands() {
  std::vector<Command> c = CommandsOf(ops::kSelectionMenu);
  for (Command& command : CommandsOf(ops::kEditionMenu)) c.push_back(std::move(command));
  c.push_back(CommandOf(ops::kOkOrd));
  return c;
}

}  // namespace molvek::cli
