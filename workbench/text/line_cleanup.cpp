#include "workbench/text/line_cleanup.h"

#include "workbench/text/lines.h"

namespace molvek {
namespace {

constexpr TextView kDoubleBreak = u"\r\n\r\n";

// Index of the first CR LF CR LF at or after `from`, or npos.
std::size_t FindDoubleBreak(TextView text, std::size_t from) {
  const std::size_t n = text.size();
  for (std::size_t i = FindLineBreak(text, from); i != TextView::npos; i = FindLineBreak(text, i + 2)) {
    if (i + 4 <= n && text[i + 2] == kCR && text[i + 3] == kLF) return i;
  }
  return TextView::npos;
}

std::size_t DecimalDigits(std::int64_t n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// Adds one to the decimal number between the blanks of u" 129 ".
void CountUp(Text& head) {
  std::size_t digit = head.size() - 2;
  for (; head[digit] == u'9'; --digit) {
    head[digit] = u'0';
    if (digit == 1) {
      head.insert(1, 1, u'1');
      return;
    }
  }
  ++head[digit];
}

}  // namespace

Text RemoveEmptyLines(TextView text) {
  Text out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at; (at = FindDoubleBreak(text, from)) != TextView::npos; from = at + kDoubleBreak.size()) {
    out.append(text.substr(from, at - from));
    out.append(kLineBreak);
  }
  out.append(text.substr(from));
  return out;
}

Text RemoveRightSpaces(TextView text) {
  // The pieces between CR LF pairs, not the lines of `CountLines`: a lone CR
  // is part of its piece and no blank before it goes.
  Text out;
  out.reserve(text.size());
  for (std::size_t from = 0;;) {
    const std::size_t br = FindLineBreak(text, from);
    const TextView piece = text.substr(from, br == TextView::npos ? TextView::npos : br - from);
    const std::size_t keep = piece.find_last_not_of(u' ');
    out.append(piece.substr(0, keep == TextView::npos ? 0 : keep + 1));
    if (br == TextView::npos) break;
    out.append(kLineBreak);
    from = br + kLineBreak.size();
  }
  return out;
}

Text NumberLines(TextView text) {
  LineWalker walker(text);
  const std::int64_t count = walker.Count();
  Text out;
  out.reserve(text.size() + static_cast<std::size_t>(count) * (4 + DecimalDigits(count)));
  // The head of a line, blank, number, blank, kept as text and counted up in
  // place: u" 9 " becomes u" 10 ".
  Text head = u" 0 ";
  for (TextView line; walker.Next(line);) {
    CountUp(head);
    out.append(head);
    out.append(line);
    out.append(kLineBreak);
  }
  return out;
}

}  // namespace molvek
