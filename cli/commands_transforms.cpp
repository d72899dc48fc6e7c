// The buttons Bt(0..8) (from the operations table) and count-brackets.
#include "cli/commands.h"
#include "workbench/ops/operations.h"
#include "workbench/text/brackets.h"

namespace molvek::cli {

// Takes the commands made from the button table first and appends count-brackets, so the table's
// order is kept and this one comes last.
std::vector<Command> TransformCommands() {
  std::vector<Command> c = CommandsOf(ops::kButtons);
  c.push_back({"count-brackets",
               "",
               "how many ( and ) the text holds, and their balance, as the Count brackets box shows it",
               0,
               0,
               {},
               [](const Context& ctx) {
                 // WriteLine, not WriteText, because a report ends with a line break.
                 ctx.WriteLine(BracketReport(CountBrackets(ctx.ReadSource())));
                 return kRan;
               }});
  return c;
}

}  // namespace molvek::cli
