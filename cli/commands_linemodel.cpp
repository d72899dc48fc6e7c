// count-lines, get-line, last-index-of, counters.
#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/counters.h"
#include "workbench/text/lines.h"

#include <algorithm>

namespace molvek::cli {
namespace {

// CountLines of the decoded source, without decoding it: a CR byte is a CR
// character in either decoding, so only the part after the last CR needs
// its length in characters, and the encoding only when that part holds a
// non-ASCII byte.
std::int64_t CountLinesOfBytes(std::string_view bytes) {
  const auto crs = static_cast<std::int64_t>(CountByte(bytes, '\r'));
  const std::size_t last_cr = crs == 0 ? 0 : bytes.rfind('\r');
  const std::string_view tail = crs == 0 ? bytes : bytes.substr(last_cr + 1);
  const bool ascii_tail = std::all_of(tail.begin(), tail.end(), [](char b) { return (b & 0x80) == 0; });
  const std::size_t after =
      (tail.size() < 2 || ascii_tail) ? tail.size() : DecodedLength(tail, DetectEncoding(bytes));
  return CountLinesGiven(crs, bytes.empty(), static_cast<std::int64_t>(after));
}

}  // namespace

std::vector<Command> LineModelCommands() {
  std::vector<Command> c;
  c.push_back({"count-lines", "", "the number of lines", 0, 0, {}, [](const Context& ctx) {
                 ctx.WriteLine(std::to_string(CountLinesOfBytes(ctx.ReadSourceBytes())));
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
