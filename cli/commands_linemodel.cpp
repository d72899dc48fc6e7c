// count-lines, get-line, last-index-of, counters.
#include "cli/commands.h"
#include "cli/line_count.h"
#include "platform/codec.h"
#include "workbench/text/counters.h"
#include "workbench/text/lines.h"

namespace molvek::cli {
namespace {

// count-lines a block at a time. Whether the source is UTF-8 rarely
// matters: a source that can be read again is checked only when it does,
// one that can't (a pipe) as it comes.
std::int64_t CountLinesInBlocks(const Context& ctx) {
  LineCounter counter;
  Utf8BlockCheck utf8;
  // Asked before the first pass, since a pipe's bytes are gone after it and the UTF-8 check would
  // then have nothing left to look at.
  const bool check_later = ctx.CanReadSourceAgain();
  ctx.ReadSourceInBlocks([&](std::string_view block) {
    counter.Take(block);
    if (!check_later) utf8.Take(block);
  });
  if (check_later && counter.DependsOnEncoding()) {
    ctx.ReadSourceInBlocks([&](std::string_view block) { utf8.Take(block); });
  }
  // When the second pass is skipped, the checker has seen no bytes and its verdict says nothing
  // about the source. That does no harm only because the counter has just said its count doesn't
  // depend on the encoding.
  return counter.Finish(utf8.Finish());
}

}  // namespace

// Only count-lines works in blocks; the other three handlers take the whole text from ReadSource.
std::vector<Command> LineModelCommands() {
  std::vector<Command> c;
  c.push_back({"count-lines", "", "the number of lines", 0, 0, {}, [](const Context& ctx) {
                 ctx.WriteLine(std::to_string(CountLinesInBlocks(ctx)));
                 return kRan;
               }});
  c.push_back({"get-line",
               "N",
               "line N, without its line break (the first line for N below 1)",
               1,
               1,
               {},
               [](const Context& ctx) {
                 const std::int64_t n = ctx.ArgInteger(0, "N");
                 // N is passed on as given, so the rule for values below 1 rests with GetLine.
                 ctx.WriteText(GetLine(ctx.ReadSource(), n));
                 return kRan;
               }});
  c.push_back({"last-index-of",
               "FRAGMENT",
               "where FRAGMENT last begins, counted from 1 (0: nowhere)",
               1,
               1,
               {},
               [](const Context& ctx) {
                 const Text fragment = ctx.ArgFragment(0, "FRAGMENT");
                 // Counted from 1, where find counts from 0: for "b" in "abcb" this prints 4, and
                 // find prints 1. A missing fragment prints 0 and still returns kRan, not find's
                 // kNotFound, so a caller must look at the number.
                 ctx.WriteLine(std::to_string(LastIndexOf(ctx.ReadSource(), fragment)));
                 return kRan;
               }});
  c.push_back({"counters",
               "",
               "the character and line counts shown above the source pane, one per line",
               0,
               0,
               {},
               [](const Context& ctx) {
                 const CounterCaptions captions = CaptionsFor(ctx.ReadSource());
                 ctx.WriteLine(captions.length);
                 ctx.WriteLine(captions.lines);
                 return kRan;
               }});
  return c;
}

}  // namespace molvek::cli
