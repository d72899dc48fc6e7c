// selection-data, swap-two-words, reverse, reverse-groups, swap-with-previous,
// swap-with-next, sort.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/neighbour_word.h"
#include "workbench/text/selection_ops.h"
#include "workbench/text/sort_paragraphs.h"

#include <new>
#include <stdexcept>

namespace molvek::cli {
namespace {

// The swap direction is captured by value because the lambda is kept in the returned Command and
// runs after this call's parameters are gone. FRAGMENT is read before the source.
Command SwapCommand(std::string_view name, std::string_view summary, NeighbourWord direction) {
  return {name, "FRAGMENT", summary, 1, 1, {}, [direction](const Context& ctx) {
            const Text fragment = ctx.ArgFragment(0, "FRAGMENT");
            ctx.WriteText(SwapWithNeighbourWord(ctx.ReadSource(), fragment, direction));
            return kRan;
          }};
}

// Both numbers are checked against the source's length before anything is written, so a bad
// selection gives a usage error and no output.
int RunSelectionData(const Context& ctx) {
  const std::int64_t start = ctx.ArgInteger(0, "START");
  const std::int64_t length = ctx.ArgInteger(1, "LENGTH");
  if (start < 0 || length < 0) throw UsageError("START and LENGTH must not be negative");
  // Only the source's length counts: measured, not decoded.
  const std::string_view bytes = ctx.ReadSourceBytes();
  // Signed like START and LENGTH, so the comparisons and the subtraction below don't mix signed
  // and unsigned values.
  const auto size = static_cast<std::int64_t>(DecodedLength(bytes, DetectEncoding(bytes)));
  // Written as a subtraction because start + length could overflow for huge arguments; the first
  // test keeps size - start from going negative. With a size of 10, START 8 takes LENGTH 2 but not
  // 3, and START 10 takes only LENGTH 0, an empty selection at the end.
  if (start > size || length > size - start) {
    throw UsageError("the selection passes the end of the source (" + std::to_string(size) + " characters)");
  }
  ctx.WriteLine(SelectionData(start, length));
  return kRan;
}

// The answer is checked before the source is read, so a refused one costs no reading. The check
// works on the decoded argument, while the message quotes it as it was given.
int RunReverseGroups(const Context& ctx) {
  const auto n = AcceptGroupSize(ctx.ArgText(0));
  if (!n) throw UsageError("ANSWER must be a run of rising digits such as 2, 12 or 345: '" + ctx.Args()[0] + "'");
  ctx.WriteText(ReverseGroups(ctx.ReadSource(), *n));
  return kRan;
}

int RunSort(const Context& ctx) {
  std::int64_t lines = 1;
  if (const auto value = ctx.Option("--lines")) {
    const auto parsed = ParseLinesPerBlock(DecodeText(*value));
    if (!parsed) throw UsageError("--lines must be a whole number of at least 1: '" + *value + "'");
    lines = *parsed;
  }
  const SortOrder direction = ctx.HasOption("--descending") ? SortOrder::kDescending : SortOrder::kAscending;
  // Captures by reference, so the message shows the value that `lines` holds when a handler calls
  // it, after --lines has been parsed.
  const auto too_large = [&] {
    return UsageError("--lines " + std::to_string(lines) +
                      " would complete the last paragraph beyond what memory holds");
  };
  // Declared outside the try block so that the write comes after it: output starts only once the
  // whole result exists, and an exception from writing is not blamed on --lines.
  Text sorted;
  try {
    sorted = SortParagraphs(ctx.ReadSource(), lines, direction);
  } catch (const std::length_error&) {
    throw too_large();
  } catch (const std::bad_alloc&) {
    throw too_large();
  }
  ctx.WriteText(sorted);
  return kRan;
}

}  // namespace

std::vector<Command> SelectionCommands() {
  std::vector<Command> c;
  c.push_back({"selection-data", "START LENGTH", "the EtSel text for LENGTH characters after START", 2, 2, {},
               RunSelectionData});
  c.push_back(TextCommand("swap-two-words", "SwapTwoWords of the whole source", SwapTwoWords));
  c.push_back(TextCommand("reverse", "ReverseText of the whole source", ReverseText));
  c.push_back({"reverse-groups", "ANSWER", "the answer check of \"Invert groups of N chars\", then ReverseGroups",
               1, 1, {}, RunReverseGroups});
  c.push_back(SwapCommand("swap-with-previous", "SwapWithNeighbourWord, direction 0", NeighbourWord::kPrevious));
  c.push_back(SwapCommand("swap-with-next", "SwapWithNeighbourWord, direction 1", NeighbourWord::kNext));
  c.push_back({"sort", "[--lines N] [--descending]", "SortParagraphs (N lines per paragraph, default 1)", 0, 0,
               {{"--lines", true}, {"--descending", false}}, RunSort});
  return c;
}

}  // namespace molvek::cli
