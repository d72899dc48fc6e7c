/*
 * Builds a new text from whole lines of its input. Taking alternate lines scans for CR directly
 * and treats whatever unit follows as part of the break, while joining and interleaving go through
 * LineWalker, which yields lines without their breaks.
 */
#include "workbench/text/line_layout.h"

#include "workbench/text/fragment_search.h"
#include "workbench/text/lines.h"

namespace molvek {

Text ExtractAlternateLines(TextView text, LineParity parity) {
  const std::size_t n = text.size();
  std::size_t start = 0;
  if (parity == LineParity::kEven) {
    const std::size_t first_cr = FindChar(text, kCR);
    if (first_cr == kNotFound) return Text();
    start = first_cr + 2;
  }
  Text out;
  out.reserve(n / 2 + 2);
  while (true) {
    const std::size_t cr = FindChar(text, kCR, start);
    if (cr == kNotFound) {
      // When the text ends in a lone CR, start can be n + 1, where substr would throw.
      if (start < n) out.append(text.substr(start));
      break;
    }
    out.append(text.substr(start, cr + 2 - start));  // the line, its CR and the unit behind it
    // Searching from cr + 1 lets a CR directly behind this one end the skipped line.
    const std::size_t skipped_end = FindChar(text, kCR, cr + 1);
    if (skipped_end == kNotFound) break;
    start = skipped_end + 2;
  }
  return out;
}

Text JoinLines(TextView text) {
  Text out;
  out.reserve(text.size());
  LineWalker walker(text);
  for (TextView line; walker.Next(line);) out.append(line);
  return out;
}

Text InterleaveLines(TextView first, TextView second) {
  LineWalker a(first);
  LineWalker b(second);
  Text out;
  out.reserve(first.size() + second.size() + 2 * static_cast<std::size_t>(a.Count() + b.Count()));
  TextView line;
  while (a.Remaining() > 0 || b.Remaining() > 0) {
    if (a.Next(line)) {
      out.append(line);
      out.append(kLineBreak);
    }
    if (b.Next(line)) {
      out.append(line);
      out.append(kLineBreak);
    }
  }
  return out;
}

}  // namespace molvek
