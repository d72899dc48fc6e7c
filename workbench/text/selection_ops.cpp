/*
 * Small operations on a selected text: describing its position, swapping two words, and reversing
 * it by character or by group. The reversals keep surrogate pairs in order, and input that doesn't
 * fit an operation comes back unchanged or as nothing.
 */
#include "workbench/text/selection_ops.h"

#include "workbench/text/blanks.h"
#include "workbench/text/counters.h"
#include "workbench/text/utf16.h"

#include <algorithm>
#include <string>

namespace molvek {
namespace {

// Length in UTF-16 units of the character that starts at `i`.
std::size_t CharLength(TextView s, std::size_t i) {
  return (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) ? 2 : 1;
}

}  // namespace

Text SelectionData(std::int64_t start, std::int64_t length) {
  return u"Selection: P1 = " + Decimal(start) + u", P2 = " + Decimal(WideInteger{start} + length) + u", L = " +
         Decimal(length);
}

Text SwapTwoWords(TextView s) {
  const TextView t = TrimBlanks(s);
  const std::size_t blank = t.find(kBlank);
  if (blank == TextView::npos) return Text(s);
  const TextView first = t.substr(0, blank);
  const TextView rest = TrimBlanks(t.substr(blank + 1));
  // A third word leaves the text as it was, outer blanks included; "ab  cd" becomes "cd ab".
  if (rest.find(kBlank) != TextView::npos) return Text(s);
  Text out;
  out.reserve(first.size() + rest.size() + 1);
  out.append(rest).push_back(kBlank);
  out.append(first);
  return out;
}

Text ReverseText(TextView s) {
  Text out(s.rbegin(), s.rend());
  // A surrogate pair came out as low, high: put it back in order.
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (IsLowSurrogate(out[i]) && IsHighSurrogate(out[i + 1])) {
      std::swap(out[i], out[i + 1]);
      // Step past the restored pair, or its low half could be swapped with a lone high surrogate
      // after it.
      ++i;
    }
  }
  return out;
}

Text ReverseGroups(TextView s, std::int64_t n) {
  if (n < 1) return Text(s);
  const auto group = static_cast<std::uint64_t>(n);
  const bool has_pairs = std::any_of(s.begin(), s.end(), IsSurrogate);
  Text out(s.size(), u'\0');
  // A group at [begin, end) of `s` lands at [size - end, size - begin) of the result.
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t end = begin;
    if (!has_pairs) {
      // The minimum is taken before adding, so a huge group size can't overflow `end`.
      end += static_cast<std::size_t>(std::min<std::uint64_t>(group, s.size() - begin));
    } else {
      for (std::uint64_t k = 0; k < group && end < s.size(); ++k) end += CharLength(s, end);
    }
    // "abcde" in groups of 2 gives "ecdab": the short last group comes first.
    std::copy(s.begin() + begin, s.begin() + end, out.begin() + (s.size() - end));
    begin = end;
  }
  return out;
}

std::optional<std::int64_t> AcceptGroupSize(TextView answer) {
  static constexpr TextView kDigits = u"0123456789";
  // Only a run of the digits 1 to 9 in rising order passes: "345" gives 345, "10" is refused. The
  // largest, 123456789, can't overflow.
  if (answer.empty() || kDigits.find(answer, 1) == TextView::npos) return std::nullopt;
  std::int64_t n = 0;
  for (char16_t c : answer) n = n * 10 + (c - u'0');
  return n;
}

}  // namespace molvek
