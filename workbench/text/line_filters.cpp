/*
 * Filters the lines of a text into a new one, reporting progress and allowing cancellation along
 * the way. Collecting jumps from one occurrence of the key to the next and works out the line
 * around it, so lines without the key are not visited singly. The other two operations walk every
 * line and decide on each in turn.
 */
#include "workbench/text/line_filters.h"

#include "workbench/text/fragment_search.h"
#include "workbench/text/lines.h"
#include "workbench/text/work.h"

namespace molvek {

Text CollectLinesWith(TextView text, TextView key) {
  if (key.empty()) return Text();
  CaselessKey search(text, key);
  Text out;
  out.reserve(text.size() + 2);  // the lines taken are disjoint, each gains at most one break
  const Work& work = Work::Current();
  std::size_t rest = 0;
  for (std::size_t found, taken = 0; (found = search.Find(rest)) != kNotFound; ++taken) {
    if (Work::AtCheck(taken)) work.Check(static_cast<std::int64_t>(found), static_cast<std::int64_t>(text.size()));
    // The line runs from behind the last break in front of the occurrence to
    // the first break behind it.
    const std::size_t before = text.substr(rest, found - rest).rfind(kLineBreak);
    // `rest` is always the start of a line, so it serves when no break lies between it and the
    // occurrence. In u"Apple\r\nbanana\r\nCherry pie" the second u"p" is at 22 with `rest` 7; the
    // break is 6 units further on, so the line starts at 15.
    const std::size_t line_start = before == TextView::npos ? rest : rest + before + 2;
    // The search starts behind the key, so a key that holds a break itself takes all the lines it
    // spans.
    const std::size_t line_end = FindLineBreak(text, found + search.KeySize());
    out.append(text.substr(line_start, line_end == TextView::npos ? TextView::npos : line_end - line_start));
    out.append(kLineBreak);
    if (line_end == TextView::npos) break;
    rest = line_end + 2;
  }
  work.Progress(static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(text.size()));
  return out;
}

Text RemoveLinesWith(TextView text, TextView key) {
  CaselessKey search(text, key);
  LineWalker walker(text);
  Text out;
  out.reserve(text.size() + 2 * static_cast<std::size_t>(walker.Count()));
  const Work& work = Work::Current();
  std::size_t lines = 0;
  for (TextView line; walker.Next(line);) {
    // Progress is the line's position in the text, not the number of lines.
    if (Work::AtCheck(++lines)) work.Check(OffsetIn(text, line), static_cast<std::int64_t>(text.size()));
    if (search.FindInLine(line) != kNotFound) continue;
    out.append(line);
    out.append(kLineBreak);
  }
  work.Progress(static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(text.size()));
  return out;
}

Text RemoveRepeatedLines(TextView text) {
  LineWalker walker(text);
  Text out;
  out.reserve(text.size() + 2 * static_cast<std::size_t>(walker.Count()));
  const Work& work = Work::Current();
  std::size_t lines = 0;
  // A view of the line last read, moved on after dropped lines too, so a run of equal lines leaves
  // just its first.
  TextView previous;
  for (TextView line; walker.Next(line); previous = line) {
    if (Work::AtCheck(++lines)) work.Check(OffsetIn(text, line), static_cast<std::int64_t>(text.size()));
    if (line == previous) continue;
    out.append(line);
    out.append(kLineBreak);
  }
  work.Progress(static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(text.size()));
  return out;
}

}  // namespace molvek
