// The subcommands made from the operations table: each takes its inputs from
// argv and standard input in the way its row's function needs them, and calls
// that function.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/ops/operations.h"
#include "workbench/text/columns.h"
#include "workbench/text/regex.h"

#include <algorithm>
#include <optional>

namespace molvek::cli {
namespace {

using ops::Input;
using ops::Operation;

// True when the result of a by-lines operation with `answer` on a text is its
// results on the text's parts cut behind line breaks: an answer without CR
// and LF lies inside one line.
bool StaysWithinALine(TextView answer) { return answer.find_first_of(u"\r\n") == TextView::npos; }

// An in-place operation changes each character alone, so the source goes
// through in slices cut at character boundaries (decoded, mapped, encoded and
// written one after the other) and a big text never sits in memory twice over.
int RunInSlices(const Context& ctx, ops::InPlace map) {
  constexpr std::size_t kSlice = std::size_t{1} << 16;
  const std::string_view bytes = ctx.ReadSourceBytes();
  const Encoding encoding = DetectEncoding(bytes);
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t to = CharacterBoundaryBefore(bytes, from, std::min(bytes.size(), from + kSlice), encoding);
    Text text = DecodeAs(bytes.substr(from, to - from), encoding);
    map(text);
    ctx.WriteText(text);
    from = to;
  }
  return kRan;
}

int RunWholeText(const Context& ctx, const Operation& row, ops::WholeText op) {
  if (row.subcommand.by_lines) {
    ctx.ReadSourceInPieces([&](TextView piece) { ctx.WriteText(op(piece)); });
  } else {
    ctx.WriteText(op(ctx.ReadSource()));
  }
  return kRan;
}

// The answer of the row's box (or the key box): the first argument, never
// empty. A key is looked for within a line, so one with a line break would
// be both in and not in every line; the window's boxes can't hold one.
Text AnswerOf(const Context& ctx, const Operation& row) {
  Text answer = ctx.ArgFragment(0, row.subcommand.arguments);
  if (row.subcommand.arguments == ops::kKeyArgument && !StaysWithinALine(answer)) {
    throw UsageError("KEY must not hold a line break (CR or LF): a key is looked for within one line");
  }
  return answer;
}

// A row with a "not found" message refuses an empty result with it.
int RunWithAnswer(const Context& ctx, const Operation& row, ops::TwoTexts op) {
  const Text answer = AnswerOf(ctx, row);
  bool found = false;
  const auto write = [&](const Text& result) {
    found = found || !result.empty();
    ctx.WriteText(result);
  };
  if (row.subcommand.by_lines && StaysWithinALine(answer)) {
    ctx.ReadSourceInPieces([&](TextView piece) { write(op(piece, answer)); });
  } else {
    write(op(ctx.ReadSource(), answer));
  }
  if (!row.not_found.empty() && !found) {
    ctx.WriteError(std::string(row.not_found) + " " + ctx.Args()[0]);
    return kNotFound;
  }
  return kRan;
}

// The second text is the text of the file the first argument names, or of
// standard input for "-".
int RunWithSecondText(const Context& ctx, ops::TwoTexts op) {
  const Text second = DecodeText(ctx.ReadNamedInput(0));
  ctx.WriteText(op(ctx.ReadSource(), second));
  return kRan;
}

int RunAppended(const Context& ctx, ops::Appended op) {
  // Written one after the other: the source isn't copied to gain what is added.
  ctx.WriteText(ctx.ReadSource());
  ctx.WriteText(op());
  return kRan;
}

int RunParagraph(const Context& ctx, ops::Paragraph op) {
  const QuotingStyle style = ctx.HasOption(ops::kPascalOption) ? QuotingStyle::kPascal : QuotingStyle::kBasic;
  op.write(ctx.ReadSource(), StartUpQuoteTables(), style, ctx.HasOption(ops::kTrimOption),
           [&](TextView piece) { ctx.WriteText(piece); });
  return kRan;
}

int RunSpan(const Context& ctx, ops::Span op) {
  const std::int64_t start = ctx.ArgInteger(0, "START");
  const std::int64_t length = ctx.ArgInteger(1, "LENGTH");
  if (start < 0 || length < 0) throw UsageError("START and LENGTH must not be negative");
  // Only the source's length counts: measured, not decoded.
  const std::string_view bytes = ctx.ReadSourceBytes();
  const auto size = static_cast<std::int64_t>(DecodedLength(bytes, DetectEncoding(bytes)));
  if (start > size || length > size - start) {
    throw UsageError("the selection passes the end of the source (" + std::to_string(size) + " characters)");
  }
  ctx.WriteLine(op(start, length));
  return kRan;
}

int RunCheckedNumber(const Context& ctx, const Operation& row, ops::CheckedNumber op) {
  const auto n = op.accept(ctx.ArgText(0));
  if (!n) {
    throw UsageError(std::string(row.subcommand.arguments) + " must be " + std::string(row.answer_rule) + ": '" +
                     ctx.Args()[0] + "'");
  }
  ctx.WriteText(op.run(ctx.ReadSource(), *n));
  return kRan;
}

// The lines matching a pattern, or not, from the source read in pieces. The
// result is kept, encoded, until the end: a pattern stopped at the limits in
// a late piece still writes nothing but its message.
int FilterLinesByPattern(const Context& ctx, bool keep_matching) {
  std::string out;
  out.reserve(ctx.ReadSourceBytes().size());  // room for the kept lines as a rule
  try {
    PatternLineFilter filter(ctx.ArgFragment(0, "PATTERN"), keep_matching);
    // Pieces small enough that the decoded one is still in the cache when searched.
    ctx.ReadSourceInPieces([&](TextView piece) { out += EncodeText(filter.Take(piece)); }, std::size_t{1} << 16);
    out += EncodeText(filter.Finish());
  } catch (const RegexError& error) {
    throw UsageError(EncodeUtf8(error.Message()));
  }
  ctx.WriteBytes(out);
  return kRan;
}

// A pattern the operation refuses (bad, or stopped at the limits) writes
// nothing but the message, and the status is that of a usage error.
int RunWithPattern(const Context& ctx, ops::WithPattern op) {
  if (op == ExtractLinesMatching || op == RemoveLinesMatching)
    return FilterLinesByPattern(ctx, op == ExtractLinesMatching);
  const PatternOutcome outcome = op(ctx.ReadSource(), ctx.ArgFragment(0, "PATTERN"));
  if (!outcome.error.empty()) throw UsageError(EncodeUtf8(outcome.error));
  ctx.WriteText(outcome.text);
  return kRan;
}

int RunCountedRemoval(const Context& ctx, ops::CountedRemoval op) {
  const bool ignore_case = op.ignore_case || ctx.HasOption(ops::kIgnoreCaseOption);
  if (op.on_utf8 != nullptr) {
    const std::string_view bytes = ctx.ReadSourceBytes();
    if (DetectEncoding(bytes) == Encoding::kUtf8) {
      ByteOutput out([&](std::string_view piece) { ctx.WriteBytes(piece); });
      (void)op.on_utf8(bytes, ignore_case, out);
      out.Flush();
      return kRan;
    }
  }
  ctx.WriteText(op.run(ctx.ReadSource(), ignore_case).text);
  return kRan;
}

// A column's fields lie inside their lines, so the source goes through in
// pieces cut behind line breaks.
int RunColumn(const Context& ctx, const Operation& row, ops::Column op) {
  const auto column = op.accept(ctx.ArgText(0));
  if (!column) throw UsageError("N must be " + std::string(row.answer_rule) + ": '" + ctx.Args()[0] + "'");
  Text separator(kTabSeparator);
  const std::string separator_option(ops::kSeparatorOption);
  if (const auto value = ctx.Option(separator_option)) {
    if (value->empty()) throw UsageError(separator_option + " must not be empty");
    separator = DecodeText(*value);
  }
  ctx.ReadSourceInPieces([&](TextView piece) { ctx.WriteText(op.run(piece, *column, separator)); });
  return kRan;
}

// The row's byte form on a source of valid UTF-8 (and a second text of
// valid UTF-8): no decoding, no encoding, one pass. The status, or nothing,
// with nothing written, where the decoded path must run instead.
std::optional<int> RunOnUtf8(const Context& ctx, const Operation& row) {
  std::string other;
  if (row.input == Input::kAnswer || row.input == Input::kKeyBox) {
    other = EncodeUtf8(AnswerOf(ctx, row));
  } else if (row.input == Input::kSecondText) {
    other = ctx.ReadNamedInput(0);
    if (DetectEncoding(other) != Encoding::kUtf8) return std::nullopt;
  }
  const std::string_view bytes = ctx.ReadSourceBytes();
  if (DetectEncoding(bytes) != Encoding::kUtf8) return std::nullopt;
  ByteOutput out([&](std::string_view piece) { ctx.WriteBytes(piece); });
  if (!row.on_utf8(bytes, other, out)) return std::nullopt;
  out.Flush();
  if (!row.not_found.empty() && !out.Wrote()) {
    ctx.WriteError(std::string(row.not_found) + " " + ctx.Args()[0]);
    return kNotFound;
  }
  return kRan;
}

int RunRow(const Context& ctx, const Operation& row) {
  if (row.on_utf8 != nullptr) {
    if (const std::optional<int> status = RunOnUtf8(ctx, row)) return *status;
  }
  if (const auto* op = ops::FunctionAs<ops::InPlace>(row)) return RunInSlices(ctx, *op);
  if (const auto* op = ops::FunctionAs<ops::WholeText>(row)) return RunWholeText(ctx, row, *op);
  if (const auto* op = ops::FunctionAs<ops::TwoTexts>(row)) {
    return row.input == Input::kSecondText ? RunWithSecondText(ctx, *op) : RunWithAnswer(ctx, row, *op);
  }
  if (const auto* op = ops::FunctionAs<ops::Appended>(row)) return RunAppended(ctx, *op);
  if (const auto* op = ops::FunctionAs<ops::Paragraph>(row)) return RunParagraph(ctx, *op);
  if (const auto* op = ops::FunctionAs<ops::Span>(row)) return RunSpan(ctx, *op);
  if (const auto* op = ops::FunctionAs<ops::CheckedNumber>(row)) return RunCheckedNumber(ctx, row, *op);
  if (const auto* op = ops::FunctionAs<ops::CountedRemoval>(row)) return RunCountedRemoval(ctx, *op);
  if (const auto* op = ops::FunctionAs<ops::Column>(row)) return RunColumn(ctx, row, *op);
  if (const auto* op = ops::FunctionAs<ops::WithPattern>(row)) return RunWithPattern(ctx, *op);
  return RunSort(ctx, std::get<ops::Sort>(row.function));
}

// How many arguments the row's subcommand takes: its answer or second text,
// or the start and length of a selection.
std::size_t ArgumentCount(const Operation& row) {
  if (ops::FunctionAs<ops::Span>(row)) return 2;
  switch (row.input) {
    case Input::kAnswer:
    case Input::kKeyBox:
    case Input::kSecondText: return 1;
    case Input::kNone:
    case Input::kSortWindow: return 0;
  }
  return 0;
}

}  // namespace

Command CommandOf(const Operation& row) {
  const std::size_t count = ArgumentCount(row);
  Command command{row.subcommand.name,
                  row.subcommand.arguments,
                  row.subcommand.help,
                  count,
                  count,
                  {row.subcommand.options.begin(), row.subcommand.options.end()},
                  [&row](const Context& ctx) { return RunRow(ctx, row); }};
  if (row.input == Input::kSecondText) command.input_argument = 0;
  return command;
}

std::vector<Command> CommandsOf(std::span<const Operation> table) {
  std::vector<Command> commands;
  for (const Operation& row : table) {
    if (!row.subcommand.name.empty()) commands.push_back(CommandOf(row));
  }
  return commands;
}

}  // namespace molvek::cli
