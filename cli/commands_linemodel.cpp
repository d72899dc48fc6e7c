// count-lines, get-line, last-index-of, counters.
#include "cli/commands.h"
#include "workbench/text/counters.h"
#include "workbench/text/lines.h"

namespace molvek::cli {

std::vector<Command> LineModelCommands() {
  std::vector<Command> c;
  c.push_back({"count-lines", "", "CountLines of the source", 0, 0, {}, [](const Context& ctx) {
                 ctx.WriteLine(std::to_string(CountLines(ctx.ReadSource())));
                 return kRan;
               }});
  c.push_back({"get-line", "N", "GetLine of the source for N", 1, 1, {}, [](const Context& ctx) {
                 const std::int64_t n = ctx.ArgInteger(0, "N");
                 ctx.WriteText(GetLine(ctx.ReadSource(), n));
                 return kRan;
               }});
  c.push_back({"last-index-of", "FRAGMENT", "LastIndexOf of FRAGMENT in the source", 1, 1, {},
               [](const Context& ctx) {
                 const Text fragment = ctx.ArgText(0);
                 if (fragment.empty()) throw UsageError("FRAGMENT must not be empty");
                 ctx.WriteLine(std::to_string(LastIndexOf(ctx.ReadSource(), fragment)));
                 return kRan;
               }});
  c.push_back({"counters", "", "the captions of EtL and EtNL for the source", 0, 0, {},
               [](const Context& ctx) {
                 const CounterCaptions captions = CaptionsFor(ctx.ReadSource());
                 ctx.WriteLine(captions.length);
                 ctx.WriteLine(captions.lines);
                 return kRan;
               }});
  return c;
}

}  // namespace molvek::cli
