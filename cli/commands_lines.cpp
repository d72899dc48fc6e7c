// The Lines menu (from the operations table) and replace-all.
#include "cli/commands.h"
#include "workbench/ops/operations.h"
#include "workbench/text/replace.h"

namespace molvek::cli {

std::vector<Command> LinesCommands() {
  std::vector<Command> c = CommandsOf(ops::kLinesMenu);
  c.push_back({"replace-all",
               "FIND REPLACEMENT",
               "every FIND replaced by REPLACEMENT, letter case exact (--regex: FIND a regular expression, $1 "
               "its first group in REPLACEMENT)",
               2,
               2,
               {{"--regex", false}},
               [](const Context& ctx) {
                 const Text find = ctx.ArgFragment(0, "FIND");
                 const Text replacement = ctx.ArgText(1);
                 if (ctx.HasOption("--regex")) return ReplaceAllRegex(ctx, find, replacement);
                 ctx.WriteText(ReplaceAll(ctx.ReadSource(), find, replacement));
                 return kRan;
               }});
  return c;
}

}  // namespace molvek::cli
