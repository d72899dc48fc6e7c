#include "workbench/text/sort_orders.h"

#include "workbench/text/blanks.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace molvek {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

TextView WithoutLeadingZeros(TextView digits) {
  const std::size_t first = digits.find_first_not_of(u'0');
  return first == TextView::npos ? TextView() : digits.substr(first);
}

// Two runs of digits by value, whatever their length.
int CompareDigitRuns(TextView a, TextView b) {
  a = WithoutLeadingZeros(a);
  b = WithoutLeadingZeros(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

std::size_t DigitRunEnd(TextView s, std::size_t from) {
  while (from < s.size() && IsDigit(s[from])) ++from;
  return from;
}

// The number a key starts with, as its digits: no float, so any length compares exactly.
struct Number {
  bool present = false;
  bool negative = false;
  TextView whole;     // without leading zeros
  TextView fraction;  // without trailing zeros
};

Number LeadingNumber(TextView key) {
  Number n;
  std::size_t i = 0;
  if (i < key.size() && (key[i] == u'-' || key[i] == u'+')) n.negative = key[i++] == u'-';
  const std::size_t whole_end = DigitRunEnd(key, i);
  n.whole = WithoutLeadingZeros(key.substr(i, whole_end - i));
  n.present = whole_end > i;
  if (whole_end < key.size() && key[whole_end] == u'.') {
    const std::size_t fraction_end = DigitRunEnd(key, whole_end + 1);
    TextView fraction = key.substr(whole_end + 1, fraction_end - whole_end - 1);
    n.present = n.present || !fraction.empty();
    const std::size_t last = fraction.find_last_not_of(u'0');
    n.fraction = last == TextView::npos ? TextView() : fraction.substr(0, last + 1);
  }
  if (n.whole.empty() && n.fraction.empty()) n.negative = false;  // -0 is 0
  return n;
}

int CompareMagnitudes(const Number& a, const Number& b) {
  if (const int c = CompareDigitRuns(a.whole, b.whole); c != 0) return c;
  return a.fraction.compare(b.fraction);  // no trailing zeros: code order is value order
}

int CompareNumbers(const Number& a, const Number& b) {
  if (a.present != b.present) return a.present ? 1 : -1;
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int c = CompareMagnitudes(a, b);
  return a.negative ? -c : c;
}

int Sign(int c) { return (c > 0) - (c < 0); }

// The blocks of a text written one after the other in source order, with the key of each.
struct KeyedBlocks {
  Text text;
  std::vector<std::size_t> starts;  // one more than the blocks
  std::vector<Text> keys;
  std::vector<Number> numbers;  // the numeric order only
};

Text KeyOf(TextView first_line, const SortOptions& options) {
  const TextView field = options.key_field > 0 ? KeyField(first_line, options.key_field, options.separator)
                                               : first_line;
  return ToUpper(TrimBlanks(field));
}

KeyedBlocks CutBlocks(TextView text, std::int64_t n, const SortOptions& options) {
  KeyedBlocks blocks;
  LineWalker walker(text);
  const std::int64_t lines = walker.Count();
  const std::int64_t padding = (n - lines % n) % n;
  if (lines > 0 && padding > static_cast<std::int64_t>(blocks.text.max_size() / 4 - text.size()) / 2) {
    throw std::length_error("the sorted text would be too large");
  }
  blocks.text.reserve(text.size() + 2 * static_cast<std::size_t>(lines + padding));
  TextView line;
  for (std::int64_t i = 0; walker.Next(line); ++i) {
    if (i % n == 0) {
      blocks.starts.push_back(blocks.text.size());
      blocks.keys.push_back(KeyOf(line, options));
    }
    blocks.text.append(line).append(kLineBreak);
  }
  if (lines > 0) {
    for (std::int64_t i = 0; i < padding; ++i) blocks.text.append(kLineBreak);
  }
  blocks.starts.push_back(blocks.text.size());
  if (options.order == SortKind::kNumeric) {
    blocks.numbers.reserve(blocks.keys.size());
    for (const Text& key : blocks.keys) blocks.numbers.push_back(LeadingNumber(key));
  }
  return blocks;
}

int CompareBlocks(const KeyedBlocks& blocks, SortKind order, std::size_t a, std::size_t b) {
  switch (order) {
    case SortKind::kNatural: return CompareNatural(blocks.keys[a], blocks.keys[b]);
    case SortKind::kNumeric: return CompareNumbers(blocks.numbers[a], blocks.numbers[b]);
    case SortKind::kExact: break;
  }
  return Sign(blocks.keys[a].compare(blocks.keys[b]));
}

}  // namespace

TextView KeyField(TextView line, std::int64_t field, TextView separator) {
  std::size_t start = 0;
  for (std::int64_t f = 1; f < field; ++f) {
    const std::size_t at = line.find(separator, start);
    if (at == TextView::npos) return TextView();
    start = at + separator.size();
  }
  const std::size_t end = line.find(separator, start);
  return line.substr(start, end == TextView::npos ? TextView::npos : end - start);
}

int CompareNatural(TextView a, TextView b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::size_t i_end = DigitRunEnd(a, i), j_end = DigitRunEnd(b, j);
      if (const int c = CompareDigitRuns(a.substr(i, i_end - i), b.substr(j, j_end - j)); c != 0) return Sign(c);
      i = i_end;
      j = j_end;
    } else {
      if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
      ++i;
      ++j;
    }
  }
  return (i < a.size()) - (j < b.size());
}

int CompareNumeric(TextView a, TextView b) {
  return Sign(CompareNumbers(LeadingNumber(TrimLeadingBlanks(a)), LeadingNumber(TrimLeadingBlanks(b))));
}

std::optional<SortKind> SortKindNamed(std::string_view name) {
  if (name == "exact") return SortKind::kExact;
  if (name == "natural") return SortKind::kNatural;
  if (name == "numeric") return SortKind::kNumeric;
  return std::nullopt;
}

Text SortBlocks(TextView text, std::int64_t lines_per_block, const SortOptions& options) {
  if (lines_per_block < 1) throw std::invalid_argument("lines per paragraph must be 1 or more");
  if (options.key_field < 0) throw std::invalid_argument("the key field must be 1 or more");
  if (options.key_field > 0 && options.separator.empty()) throw std::invalid_argument("the separator is empty");
  if (options.order == SortKind::kExact && options.key_field == 0) {
    return SortParagraphs(text, lines_per_block, options.direction);
  }
  const KeyedBlocks blocks = CutBlocks(text, lines_per_block, options);
  std::vector<std::size_t> order(blocks.keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const bool descending = options.direction == SortOrder::kDescending;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = CompareBlocks(blocks, options.order, a, b);
    return descending ? c > 0 : c < 0;
  });
  Text out;
  out.reserve(blocks.text.size());
  for (std::size_t b : order) {
    out.append(TextView(blocks.text).substr(blocks.starts[b], blocks.starts[b + 1] - blocks.starts[b]));
  }
  return out;
}

}  // namespace molvek
