/*
 * Both conversions build a new text in one forward pass, except that pasted text needing no change
 * is handed back as it came.
 */
#include "workbench/text/clipboard_text.h"

#include <algorithm>

namespace molvek {

Text WithLineEnds(TextView text, TextView line_end) {
  Text out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    if (unit != kCR && unit != kLF) {
      out += unit;
      continue;
    }
    if (unit == kCR && i + 1 < n && text[i + 1] == kLF) ++i;  // a CR LF pair is one line end
    out += line_end;
  }
  return out;
}

Text PaneTextFromPlainText(Text plain) {
  // Past this check no CR is left in the text, so putting one before each LF can't double it.
  if (std::find(plain.begin(), plain.end(), kCR) != plain.end()) return plain;
  const auto lfs = static_cast<std::size_t>(std::count(plain.begin(), plain.end(), kLF));
  if (lfs == 0) return plain;
  Text out;
  out.reserve(plain.size() + lfs);
  for (const char16_t unit : plain) {
    if (unit == kLF) out += kCR;
    out += unit;
  }
  return out;
}

}  // namespace molvek
