// The Selection and Edition menus and the sorting window, from the
// operations table: selection-data, swap-two-words, reverse, reverse-groups,
// swap-with-previous, swap-with-next, sort.
#include "cli/commands.h"
#include "workbench/ops/operations.h"

namespace molvek::cli {

std::vector<Command> SelectionCommands() {
  std::vector<Command> c;
  for (std::span<const ops::Operation> table : {std::span<const ops::Operation>(ops::kSelectionMenu),
                                                std::span<const ops::Operation>(ops::kEditionMenu),
                                                std::span<const ops::Operation>(ops::kSortWindow)}) {
    for (Command& command : CommandsOf(table)) c.push_back(std::move(command));
  }
  return c;
}

}  // namespace molvek::cli
