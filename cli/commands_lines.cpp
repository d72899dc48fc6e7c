// The Lines menu and the key-line extraction: insert-empty-lines, odd-lines,
// even-lines, extract-lines-with, join-lines, remove-left-spaces, interleave,
// prefix, suffix, remove-lines-with, fragments-before, fragments-after,
// column, swap-around, remove-repeated-lines, line-to-column, replace-all.
#include "cli/commands.h"
#include "platform/codec.h"
#include "platform/file_bytes.h"
#include "workbench/text/fragments.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/replace.h"

#include <optional>

namespace molvek::cli {
namespace {

// The bytes of a file, read whole; a UsageError naming the file and the
// system's reason when it can't be read.
std::string ReadArgumentFile(const std::string& path) {
  std::string reason;
  std::optional<std::string> bytes = ReadFileBytes(PathOfArgument(path), &reason);
  if (!bytes) throw UsageError("cannot read '" + path + "': " + reason);
  return std::move(*bytes);
}

// True when the lines that hold `key` in a text are those that hold it in its
// parts cut behind line breaks: a key without CR and LF lies inside one line.
bool StaysWithinALine(TextView key) { return key.find_first_of(u"\r\n") == TextView::npos; }

// A command of the source and one fragment that must not be empty.
Command WithFragment(std::string_view name, std::string_view argument, std::string_view summary,
                     Text (*op)(TextView, TextView)) {
  return {name, argument, summary, 1, 1, {}, [op, argument](const Context& ctx) {
            const Text fragment = ctx.ArgFragment(0, argument);
            ctx.WriteText(op(ctx.ReadSource(), fragment));
            return kRan;
          }};
}

}  // namespace

std::vector<Command> LinesCommands() {
  std::vector<Command> c;
  c.push_back(TextCommand("insert-empty-lines", "InsertEmptyLines: every line break doubled", InsertEmptyLines));
  c.push_back(TextCommand("odd-lines", "ExtractAlternateLines, odd lines",
                    [](TextView t) { return ExtractAlternateLines(t, LineParity::kOdd); }));
  c.push_back(TextCommand("even-lines", "ExtractAlternateLines, even lines",
                    [](TextView t) { return ExtractAlternateLines(t, LineParity::kEven); }));
  c.push_back({"extract-lines-with", "KEY", "CollectLinesWith: the lines that hold KEY, case ignored", 1, 1, {},
               [](const Context& ctx) {
                 const Text key = ctx.ArgFragment(0, "KEY");
                 bool found = false;
                 if (StaysWithinALine(key)) {
                   ctx.ReadSourceInPieces([&](TextView piece) {
                     const Text lines = CollectLinesWith(piece, key);
                     found = found || !lines.empty();
                     ctx.WriteText(lines);
                   });
                 } else {
                   const Text lines = CollectLinesWith(ctx.ReadSource(), key);
                   found = !lines.empty();
                   ctx.WriteText(lines);
                 }
                 if (!found) {
                   ctx.WriteError("No ocurrences of... " + ctx.Args()[0]);
                   return kNotFound;
                 }
                 return kRan;
               }});
  // The lines joined are the pieces between line breaks, so pieces of the
  // source cut behind a break join to the same text.
  c.push_back({"join-lines", "", "JoinLines: the lines concatenated", 0, 0, {}, [](const Context& ctx) {
                 ctx.ReadSourceInPieces([&](TextView piece) { ctx.WriteText(JoinLines(piece)); });
                 return kRan;
               }});
  c.push_back(TextCommand("remove-left-spaces", "RemoveLeftSpaces", RemoveLeftSpaces));
  c.push_back({"interleave", "FILE", "InterleaveLines of the source and the text of FILE", 1, 1, {},
               [](const Context& ctx) {
                 const Text second = DecodeText(ReadArgumentFile(ctx.Args()[0]));
                 ctx.WriteText(InterleaveLines(ctx.ReadSource(), second));
                 return kRan;
               }});
  c.push_back(WithFragment("prefix", "FRAGMENT", "PrefixLines: FRAGMENT in front of every line", PrefixLines));
  c.push_back(WithFragment("suffix", "FRAGMENT", "SuffixLines: FRAGMENT behind every line", SuffixLines));
  c.push_back(WithFragment("remove-lines-with", "KEY", "RemoveLinesWith: the lines without KEY, case ignored",
                           RemoveLinesWith));
  c.push_back(WithFragment("fragments-before", "KEY", "FragmentsBefore: each line's part in front of KEY",
                           FragmentsBefore));
  c.push_back(WithFragment("fragments-after", "KEY", "FragmentsAfter: each line's part behind KEY",
                           FragmentsAfter));
  c.push_back(TextCommand("column", "FragmentsBefore with a TAB as key", FirstColumn));
  c.push_back(WithFragment("swap-around", "SEPARATOR", "SwapAroundSeparator: the sides of SEPARATOR exchanged",
                           SwapAroundSeparator));
  c.push_back(TextCommand("remove-repeated-lines", "RemoveRepeatedLines", RemoveRepeatedLines));
  c.push_back(TextCommand("line-to-column", "ReplaceAll of \"separators\" by CR LF", SeparatorsToLines));
  c.push_back({"replace-all", "FIND REPLACEMENT", "ReplaceAll: every FIND replaced, exact case", 2, 2, {},
               [](const Context& ctx) {
                 const Text find = ctx.ArgFragment(0, "FIND");
                 const Text replacement = ctx.ArgText(1);
                 ctx.WriteText(ReplaceAll(ctx.ReadSource(), find, replacement));
                 return kRan;
               }});
  return c;
}

}  // namespace molvek::cli
