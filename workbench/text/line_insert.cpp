/*
 * Copies a text into a new one with additions at its line breaks or around its lines. Doubling
 * breaks works on raw CR LF pairs and leaves the tail alone, while the prefix and suffix
 * operations share one line loop.
 */
#include "workbench/text/line_insert.h"

#include "workbench/text/lines.h"

namespace molvek {

Text InsertEmptyLines(TextView text) {
  Text out;
  // Each pair has one CR, so this is enough; a lone CR only reserves too much.
  out.reserve(text.size() + 2 * static_cast<std::size_t>(CountCR(text)));
  std::size_t start = 0;
  for (std::size_t br; (br = FindLineBreak(text, start)) != TextView::npos; start = br + 2) {
    out.append(text.substr(start, br - start));
    out.append(kLineBreak);
    out.append(kLineBreak);
  }
  // Empty when the text ends with a pair.
  out.append(text.substr(start));
  return out;
}

namespace {

// Each line between `before` and `after`, then CR LF.
Text WrapLines(TextView text, TextView before, TextView after) {
  LineWalker walker(text);
  Text out;
  out.reserve(text.size() + static_cast<std::size_t>(walker.Count()) * (before.size() + after.size() + 2));
  for (TextView line; walker.Next(line);) {
    out.append(before);
    out.append(line);
    out.append(after);
    out.append(kLineBreak);
  }
  return out;
}

}  // namespace

Text PrefixLines(TextView text, TextView fragment) { return WrapLines(text, fragment, TextView()); }

Text SuffixLines(TextView text, TextView fragment) { return WrapLines(text, TextView(), fragment); }

}  // namespace molvek
