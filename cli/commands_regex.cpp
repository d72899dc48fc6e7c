// find --regex and replace-all --regex: the pattern's message, when it is
// refused, is a usage error and nothing is written.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/regex.h"
#include "workbench/text/search.h"

namespace molvek::cli {

// As find: letter case ignored unless --match-case; the first match at or
// after `from`, else the first from the start.
int FindRegex(const Context& ctx, const Text& pattern, std::int64_t from) {
  if (ctx.HasOption("--whole-word")) throw UsageError("--whole-word does not go with --regex: write \\b in TEXT");
  const bool match_case = ctx.HasOption("--match-case");
  std::optional<RegexSpan> found;
  try {
    found = FindNextMatch(ctx.ReadSource(), pattern, static_cast<std::size_t>(from), !match_case);
  } catch (const RegexError& error) {
    throw UsageError(EncodeUtf8(error.Message()));
  }
  if (!found) {
    ctx.WriteError(EncodeText(NotFoundMessage(pattern, match_case)));
    return kNotFound;
  }
  ctx.WriteLine(std::to_string(found->start));
  return kRan;
}

int ReplaceAllRegex(const Context& ctx, const Text& pattern, const Text& replacement) {
  const PatternOutcome outcome = ReplaceAllMatches(ctx.ReadSource(), pattern, replacement);
  if (!outcome.error.empty()) throw UsageError(EncodeUtf8(outcome.error));
  ctx.WriteText(outcome.text);
  return kRan;
}

}  // namespace molvek::cli
