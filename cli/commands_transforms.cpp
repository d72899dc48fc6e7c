// lower, upper, sentence-case, title-case, concat, remove-empty-lines,
// remove-right-spaces, number-lines, alphabet, count-brackets.
#include "cli/commands.h"
#include "workbench/text/alphabet.h"
#include "workbench/text/brackets.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_cleanup.h"
#include "workbench/text/quoting.h"
#include "workbench/text/transforms_case.h"

namespace molvek::cli {
namespace {

// A command whose result is its function of the whole source.
Command TextCommand(std::string_view name, std::string_view summary, Text (*transform)(TextView)) {
  return {name, "", summary, 0, 0, {}, [transform](const Context& ctx) {
            ctx.WriteText(transform(ctx.ReadSource()));
            return kRan;
          }};
}

int RunUpper(const Context& ctx) {
  Text text = ctx.ReadSource();  // in place: a big source is not copied
  UpperInPlace(text);
  ctx.WriteText(text);
  return kRan;
}

int RunLower(const Context& ctx) {
  Text text = ctx.ReadSource();
  LowerInPlace(text);
  ctx.WriteText(text);
  return kRan;
}

int RunConcat(const Context& ctx) {
  const QuotingStyle style = ctx.HasOption("--pascal") ? QuotingStyle::kPascal : QuotingStyle::kBasic;
  ctx.WriteText(ConcatParagraph(ctx.ReadSource(), StartUpQuoteTables(), style, ctx.HasOption("--trim")));
  return kRan;
}

int RunAlphabet(const Context& ctx) {
  Text text = ctx.ReadSource();
  text += AlphabetLetters();
  ctx.WriteText(text);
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
