/*
 * Walks a text line by line, finds the first occurrence of a key in each line and builds a new
 * text from the parts around it. The one-sided operations share a single loop, which skips lines
 * without the key. The exchange has its own loop with an exact search and copies such lines
 * through.
 */
#include "workbench/text/fragments.h"

#include "workbench/text/fragment_search.h"
#include "workbench/text/lines.h"

namespace molvek {
namespace {

enum class Side { kBefore, kAfter };

Text FragmentsOnSide(TextView text, TextView key, Side side) {
  CaselessKey search(text, key);
  LineWalker walker(text);
  Text out;
  out.reserve(text.size() + 2 * static_cast<std::size_t>(walker.Count()));
  for (TextView line; walker.Next(line);) {
    const std::size_t at = search.FindInLine(line);
    if (at == kNotFound) continue;
    // `at` counts from the start of the line, and the key itself goes to neither side.
    out.append(side == Side::kBefore ? line.substr(0, at) : line.substr(at + key.size()));
    out.append(kLineBreak);
  }
  return out;
}

}  // namespace

Text FragmentsBefore(TextView text, TextView key) { return FragmentsOnSide(text, key, Side::kBefore); }

Text FragmentsAfter(TextView text, TextView key) { return FragmentsOnSide(text, key, Side::kAfter); }

Text SwapAroundSeparator(TextView text, TextView separator) {
  const FragmentFinder finder(separator);
  LineWalker walker(text);
  Text out;
  out.reserve(text.size() + 2 * static_cast<std::size_t>(walker.Count()));
  for (TextView line; walker.Next(line);) {
    const std::size_t at = finder.Find(line);
    if (at == kNotFound) {
      out.append(line);
    } else {
      // With u"k=v=w", `at` is 1, so this takes u"v=w" and later separators stay put.
      out.append(line.substr(at + separator.size()));
      out.append(separator);
      out.append(line.substr(0, at));
    }
    out.append(kLineBreak);
  }
  return out;
}

Text FirstColumn(TextView text) { return FragmentsBefore(text, u"\t"); }

}  // namespace molvek
