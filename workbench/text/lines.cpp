/*
 * Counts lines by CR characters but cuts them at CR LF pairs, and LineWalker reconciles the two.
 * It takes the count up front, then each Next searches for one pair from where the previous piece
 * ended. The lines it gives are views into the caller's text, which must outlive them and the
 * walker.
 */
#include "workbench/text/lines.h"

#include "workbench/text/fragment_search.h"
#include "workbench/text/saturating.h"

namespace molvek {

std::int64_t CountCR(TextView text) {
  // A branch-free count that the compiler vectorises.
  std::int64_t count = 0;
  for (char16_t c : text) count += (c == kCR);
  return count;
}

std::int64_t CountLinesGiven(std::int64_t cr_count, bool empty, std::int64_t after_last_cr) {
  if (cr_count == 0) return empty ? 0 : 1;
  // One unit is taken for the LF of the break: a\r\nb leaves 2 and gives 2 lines, a\r\n leaves 1
  // and gives 1.
  return after_last_cr >= 2 ? SaturatingAdd(cr_count, 1) : cr_count;
}

std::int64_t CountLines(TextView text) {
  const std::int64_t crs = CountCR(text);
  const std::size_t last_cr = crs == 0 ? 0 : text.rfind(kCR);
  // Without a CR the third argument means nothing (-1 for the empty text) and goes unused.
  return CountLinesGiven(crs, text.empty(), static_cast<std::int64_t>(text.size() - last_cr - 1));
}

std::size_t FindLineBreak(TextView text, std::size_t from) {
  // Jump from CR to CR with a vector scan; most CRs are line breaks.
  for (std::size_t cr = FindChar(text, kCR, from); cr != kNotFound; cr = FindChar(text, kCR, cr + 1)) {
    if (cr + 1 >= text.size()) break;
    if (text[cr + 1] == kLF) return cr;
  }
  return TextView::npos;
}

Text GetLine(TextView text, std::int64_t n) {
  std::size_t start = 0;
  for (std::int64_t skipped = 1; skipped < n; ++skipped) {
    const std::size_t br = FindLineBreak(text, start);
    if (br == TextView::npos) return Text();
    start = br + 2;
  }
  const std::size_t end = FindLineBreak(text, start);
  return Text(text.substr(start, end == TextView::npos ? TextView::npos : end - start));
}

std::int64_t LastIndexOf(TextView text, TextView fragment) {
  if (fragment.empty()) return 0;
  // The last occurrence found by repeated forward searches is simply the
  // rightmost start, overlaps included.
  const std::size_t at = text.rfind(fragment);
  return at == TextView::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

LineWalker::LineWalker(TextView text) : text_(text), count_(CountLines(text)) {}

bool LineWalker::Next(TextView& line) {
  if (given_ >= count_) return false;
  ++given_;
  // Lone CRs raise the count but cut nothing: a\rb\rcd counts 3, so Next gives the whole text,
  // then two empty lines.
  if (!pieces_left_) {
    line = TextView();
    return true;
  }
  const std::size_t br = FindLineBreak(text_, pos_);
  if (br == TextView::npos) {
    line = text_.substr(pos_);
    pieces_left_ = false;
  } else {
    line = text_.substr(pos_, br - pos_);
    pos_ = br + 2;
  }
  return true;
}

}  // namespace molvek
