// lower, upper, sentence-case, title-case, concat, remove-empty-lines,
// remove-right-spaces, number-lines, alphabet, count-brackets.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/alphabet.h"
#include "workbench/text/brackets.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/quoting.h"
#include "workbench/text/transforms_case.h"

#include <algorithm>

namespace molvek::cli {
namespace {

// Letter case changes each character alone, so the source goes through in
// slices cut at character boundaries (decoded, mapped, encoded and written
// one after the other) and a big text never sits in memory twice over.
int RunCaseInSlices(const Context& ctx, void (*map)(Text&)) {
  constexpr std::size_t kSlice = std::size_t{1} << 16;
  const std::string_view bytes = ctx.ReadSourceBytes();
  const Encoding encoding = DetectEncoding(bytes);
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t to = CharacterBoundaryBefore(bytes, from, std::min(bytes.size(), from + kSlice), encoding);
    const std::string_view slice = bytes.substr(from, to - from);
    Text text = DecodeAs(slice, encoding);
    map(text);
    ctx.WriteText(text);
    from = to;
  }
  return kRan;
}

int RunLower(const Context& ctx) { return RunCaseInSlices(ctx, LowerInPlace); }
int RunUpper(const Context& ctx) { return RunCaseInSlices(ctx, UpperInPlace); }

int RunConcat(const Context& ctx) {
  const QuotingStyle style = ctx.HasOption("--pascal") ? QuotingStyle::kPascal : QuotingStyle::kBasic;
  ctx.WriteText(ConcatParagraph(ctx.ReadSource(), StartUpQuoteTables(), style, ctx.HasOption("--trim")));
  return kRan;
}

int RunAlphabet(const Context& ctx) {
  // Written one after the other: the source isn't copied to gain 52 letters.
  ctx.WriteText(ctx.ReadSource());
  ctx.WriteText(AlphabetLetters());
  return kRan;
}

int RunCountBrackets(const Context& ctx) {
  ctx.WriteLine(BracketReport(CountBrackets(ctx.ReadSource())));
  return kRan;
}

}  // namespace

std::vector<Command> TransformCommands() {
  std::vector<Command> c;
  c.push_back({"lower", "", "lower case", 0, 0, {}, RunLower});
  c.push_back({"upper", "", "upper case", 0, 0, {}, RunUpper});
  c.push_back(TextCommand("sentence-case", "SentenceCase: each line raised at its start, lowered after", SentenceCase));
  c.push_back(TextCommand("title-case", "TitleCase: raised after each word breaker", TitleCase));
  c.push_back({"concat", "[--pascal] [--trim]", "ConcatParagraph, Basic unless --pascal", 0, 0,
               {{"--pascal"}, {"--trim"}}, RunConcat});
  c.push_back(TextCommand("remove-empty-lines", "RemoveEmptyLines", RemoveEmptyLines));
  c.push_back(TextCommand("remove-right-spaces", "RemoveRightSpaces", RemoveRightSpaces));
  c.push_back(TextCommand("number-lines", "NumberLines", NumberLines));
  c.push_back({"alphabet", "", "the source followed by AlphabetLetters", 0, 0, {}, RunAlphabet});
  c.push_back({"count-brackets", "", "the report of \"Count brackets\"", 0, 0, {}, RunCountBrackets});
  return c;
}

}  // namespace molvek::cli
