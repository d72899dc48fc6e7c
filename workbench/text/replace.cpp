/*
 * Replaces exact occurrences in one left-to-right walk that copies the text between them
 * unchanged. When the replacement is longer than the fragment, a counting pass with the same steps
 * runs first to size the result.
 */
#include "workbench/text/replace.h"

#include "workbench/text/fragment_search.h"
#include "workbench/text/work.h"

namespace molvek {

Text ReplaceAll(TextView text, TextView find, TextView replacement) {
  // An empty fragment would never move the search position forward.
  if (find.empty()) return Text(text);
  const FragmentFinder finder(find);
  const Work& work = Work::Current();
  const auto total = static_cast<std::int64_t>(text.size());
  // Already large enough when the replacement is no longer than the fragment, so the counting pass
  // is skipped.
  std::size_t size = text.size();
  if (replacement.size() > find.size()) {
    // Count first, so that the result is allocated once.
    std::size_t count = 0;
    for (std::size_t at = finder.Find(text); at != kNotFound; at = finder.Find(text, at + find.size())) {
      if (Work::AtCheck(++count)) work.ThrowIfCancelled();
      size += replacement.size() - find.size();
    }
  }
  Text out;
  out.reserve(size);
  std::size_t start = 0;
  std::size_t count = 0;
  for (std::size_t at; (at = finder.Find(text, start)) != kNotFound; start = at + find.size()) {
    if (Work::AtCheck(++count)) work.Check(static_cast<std::int64_t>(at), total);
    out.append(text.substr(start, at - start));
    out.append(replacement);
  }
  out.append(text.substr(start));
  work.Progress(total, total);
  return out;
}

Text SeparatorsToLines(TextView text) { return ReplaceAll(text, u"separators", kLineBreak); }

}  // namespace molvek
