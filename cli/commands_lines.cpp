// The Lines menu (from the operations table) and replace-all.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/ops/operations.h"
#include "workbench/text/replace.h"
#include "workbench/text/search.h"

namespace molvek::cli {
namespace {

// The options of "Replace all" in the Find window; without them, the exact
// replacement of the Lines menu.
int ReplaceAllCommand(const Context& ctx) {
  const Text find = ctx.ArgFragment(0, "FIND");
  const Text replacement = ctx.ArgText(1);
  const auto end_marker = ctx.Option("--end-marker");
  const auto end_replacement = ctx.Option("--end-replacement");
  const SearchOptions options{.match_case = !ctx.HasOption("--ignore-case"),
                              .whole_word = ctx.HasOption("--whole-word")};
  if (ctx.HasOption("--regex")) {
    if (!options.match_case || options.whole_word || end_marker || end_replacement) {
      throw UsageError("--regex takes none of --ignore-case, --whole-word, --end-marker and --end-replacement");
    }
    return ReplaceAllRegex(ctx, find, replacement);
  }
  if (options.match_case && !options.whole_word && !end_marker) {
    ctx.WriteText(ReplaceAll(ctx.ReadSource(), find, replacement));
    return kRan;
  }
  const ReplaceFields fields{replacement, end_marker ? DecodeText(*end_marker) : Text(),
                             end_replacement ? DecodeText(*end_replacement) : Text()};
  // Written as it is made: the new text is never put together in memory.
  (void)WriteReplaceAll(ctx.ReadSource(), find, options, fields, [&](TextView piece) { ctx.WriteText(piece); });
  return kRan;
}

}  // namespace

std::vector<Command> LinesCommands() {
  std::vector<Command> c = CommandsOf(ops::kLinesMenu);
  c.push_back(
      {"replace-all",
       "FIND REPLACEMENT",
       "every FIND replaced by REPLACEMENT, letter case exact; --ignore-case, --whole-word, --end-marker M "
       "(each FIND up to the next M becomes REPLACEMENT, the text between, and --end-replacement R); "
       "--regex: FIND a regular expression, $1 its first group in REPLACEMENT",
       2,
       2,
       {{"--ignore-case", false},
        {"--whole-word", false},
        {"--end-marker", true},
        {"--end-replacement", true},
        {"--regex", false}},
       ReplaceAllCommand});
  return c;
}

}  // namespace molvek::cli
