// The Lines menu (from the operations table) and replace-all.
#include "cli/commands.h"
#include "workbench/ops/operations.h"
#include "workbench/text/replace.h"

namespace molvek::cli {

std::vector<Command> LinesCommands() {
  std::vector<Command> c = CommandsOf(ops::kLinesMenu);
  c.push_back({"replace-all",
               "FIND REPLACEMENT",
               "every FIND replaced by REPLACEMENT, letter case exact",
               2,
               2,
               {},
               [](const Context& ctx) {
                 const Text find = ctx.ArgFragment(0, "FIND");
                 const Text replacement = ctx.ArgText(1);
                 ctx.WriteText(ReplaceAll(ctx.ReadSource(), find, replacement));
                 return kRan;
               }});
  return c;
}

}  // namespace molvek::cli
