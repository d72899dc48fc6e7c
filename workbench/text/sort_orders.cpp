#include "workbench/text/sort_orders.h"

#include "workbench/text/blanks.h"
#include "workbench/text/collation.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace molvek {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

TextView WithoutLeadingZeros(TextView digits) {
  const std::size_t first = digits.find_first_not_of(u'0');
  return first == TextView::npos ? TextView() : digits.substr(first);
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

void AppendLength(std::size_t length, bool complemented, Text& out) {
  const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(length, UINT32_MAX));
  const auto high = static_cast<char16_t>(n >> 16), low = static_cast<char16_t>(n & 0xFFFF);
  out.push_back(complemented ? static_cast<char16_t>(0xFFFF - high) : high);
  out.push_back(complemented ? static_cast<char16_t>(0xFFFF - low) : low);
}

void AppendDigits(TextView digits, bool complemented, Text& out) {
  for (char16_t d : digits) out.push_back(complemented ? static_cast<char16_t>(u'9' - d + u'0') : d);
}

// The leading number of a key written so that comparing by UTF-16 code gives
// the numeric order: a class (no number, negative, zero, positive), then for
// a number the length of its whole part and its digits, all complemented for
// a negative one (and closed by the highest unit, so that -1 > -1.5).
void AppendNumericKey(TextView key, Text& out) {
  const Number n = LeadingNumber(TrimLeadingBlanks(key));
  if (!n.present) return out.push_back(1);
  if (n.whole.empty() && n.fraction.empty()) return out.push_back(3);
  out.push_back(n.negative ? 2 : 4);
  AppendLength(n.whole.size(), n.negative, out);
  AppendDigits(n.whole, n.negative, out);
  AppendDigits(n.fraction, n.negative, out);
  if (n.negative) out.push_back(0xFFFF);
}

// A key rewritten so that comparing by UTF-16 code gives the natural order:
// each run of digits becomes u'0' (which compares with any other character as
// the run's first digit would), the length of the run without its leading
// zeros in two units, and those digits. So "07" and "7" write the same.
void AppendNaturalKey(TextView key, Text& out) {
  for (std::size_t i = 0; i < key.size();) {
    if (!IsDigit(key[i])) {
      out.push_back(key[i++]);
      continue;
    }
    const std::size_t end = DigitRunEnd(key, i);
    const TextView digits = WithoutLeadingZeros(key.substr(i, end - i));
    const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(digits.size(), UINT32_MAX));
    out.push_back(u'0');
    out.push_back(static_cast<char16_t>(length >> 16));
    out.push_back(static_cast<char16_t>(length & 0xFFFF));
    out.append(digits);
    i = end;
  }
}

// The blocks of a text written one after the other in source order, with the key of each.
struct KeyedBlocks {
  Text text;
  std::vector<std::size_t> starts;  // one more than the blocks
  // The keys one after the other, each followed by a CR that keeps two
  // neighbours from forming a surrogate pair when upper-cased.
  Text keys;
  std::vector<std::size_t> key_starts;  // one more than the blocks

  [[nodiscard]] std::size_t Count() const { return starts.size() - 1; }
  [[nodiscard]] TextView Key(std::size_t b) const {
    return TextView(keys).substr(key_starts[b], key_starts[b + 1] - key_starts[b] - 1);
  }
};

TextView KeyOf(TextView first_line, const SortOptions& options) {
  return TrimBlanks(options.key_field > 0 ? KeyField(first_line, options.key_field, options.separator)
                                          : first_line);
}

// The keys written anew for the natural or the numeric order.
void RewriteKeys(KeyedBlocks& blocks, void (*append)(TextView key, Text& out)) {
  Text rewritten;
  rewritten.reserve(blocks.keys.size() + blocks.keys.size() / 2);
  std::vector<std::size_t> starts{0};
  starts.reserve(blocks.key_starts.size());
  const Work& work = Work::Current();
  for (std::size_t b = 0; b < blocks.Count(); ++b) {
    if (Work::AtCheck(b)) work.ThrowIfCancelled();
    append(blocks.Key(b), rewritten);
    rewritten.push_back(kCR);
    starts.push_back(rewritten.size());
  }
  blocks.keys = std::move(rewritten);
  blocks.key_starts = std::move(starts);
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
  blocks.keys.reserve(n == 1 ? text.size() : 0);
  blocks.key_starts.push_back(0);
  const Work& work = Work::Current();
  TextView line;
  for (std::int64_t i = 0; walker.Next(line); ++i) {
    if (Work::AtCheck(static_cast<std::size_t>(i)))
      work.Check(OffsetIn(text, line), SortProgressTotal(text.size()));
    if (i % n == 0) {
      blocks.starts.push_back(blocks.text.size());
      blocks.keys.append(KeyOf(line, options)).push_back(kCR);
      blocks.key_starts.push_back(blocks.keys.size());
    }
    blocks.text.append(line).append(kLineBreak);
  }
  if (lines > 0) {
    for (std::int64_t i = 0; i < padding; ++i) blocks.text.append(kLineBreak);
  }
  blocks.starts.push_back(blocks.text.size());
  work.ThrowIfCancelled();
  if (options.order != SortKind::kLocale) UpperInPlace(blocks.keys);  // all at once
  work.ThrowIfCancelled();
  if (options.order == SortKind::kNatural) RewriteKeys(blocks, AppendNaturalKey);
  if (options.order == SortKind::kNumeric) RewriteKeys(blocks, AppendNumericKey);
  return blocks;
}

// The first eight bytes of a collation key, zero-padded, big-endian: they
// order like the key where they differ.
std::uint64_t BytePrefix(std::string_view key) {
  std::uint64_t p = 0;
  for (std::size_t i = 0; i < 8; ++i) p = (p << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return p;
}

// The blocks' order: by key (`key(b)` of block b, with `prefix` its first
// units), then by source order (a strict total order, so that every thread
// count gives one stable result).
template <typename KeyOfBlock, typename PrefixOf, typename Compare>
std::vector<std::size_t> SortedOrder(std::size_t n, const KeyOfBlock& key, const PrefixOf& prefix,
                                     const Compare& compare, bool descending) {
  std::vector<SortItem> items(n);
  for (std::size_t b = 0; b < n; ++b) items[b] = {prefix(key(b)), b};
  auto less = [&](const SortItem& a, const SortItem& b) {
    int c = a.prefix != b.prefix ? (a.prefix < b.prefix ? -1 : 1) : compare(key(a.block), key(b.block));
    if (descending) c = -c;
    return c != 0 ? c < 0 : a.block < b.block;
  };
  ParallelSort(items, less);
  std::vector<std::size_t> result(n);
  for (std::size_t k = 0; k < n; ++k) result[k] = items[k].block;
  return result;
}

std::vector<std::size_t> SortedOrder(const KeyedBlocks& blocks, const SortOptions& options) {
  const bool descending = options.direction == SortOrder::kDescending;
  if (options.order != SortKind::kLocale) {
    const bool byte_units = UnitsFitInBytes(blocks.keys);
    return SortedOrder(
        blocks.Count(), [&](std::size_t b) { return blocks.Key(b); },
        [byte_units](TextView key) { return KeyPrefix(key, byte_units); },
        [units = PrefixUnits(byte_units)](TextView a, TextView b) { return CompareKeys(a, b, units); },
        descending);
  }
  std::vector<TextView> texts(blocks.Count());
  for (std::size_t b = 0; b < texts.size(); ++b) texts[b] = blocks.Key(b);
  const CollationKeys keys = MakeCollationKeys(texts, std::string(options.locale));
  return SortedOrder(
      keys.Count(), [&](std::size_t b) { return keys.Key(b); }, BytePrefix,
      [](std::string_view a, std::string_view b) { return a.compare(b); }, descending);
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

std::optional<SortKind> SortKindNamed(std::string_view name) {
  if (name == "exact") return SortKind::kExact;
  if (name == "natural") return SortKind::kNatural;
  if (name == "numeric") return SortKind::kNumeric;
  if (name == "locale") return SortKind::kLocale;
  return std::nullopt;
}

Text SortBlocks(TextView text, std::int64_t lines_per_block, const SortOptions& options) {
  if (lines_per_block < 1) throw std::invalid_argument("lines per paragraph must be 1 or more");
  if (options.key_field < 0) throw std::invalid_argument("the key field must be 1 or more");
  if (options.key_field > 0 && options.separator.empty()) throw std::invalid_argument("the separator is empty");
  if (options.order == SortKind::kExact && options.key_field == 0) {
    return SortParagraphs(text, lines_per_block, options.direction);
  }
  const Work& work = Work::Current();
  const KeyedBlocks blocks = CutBlocks(text, lines_per_block, options);
  const std::vector<std::size_t> order = SortedOrder(blocks, options);
  const std::int64_t total = SortProgressTotal(text.size());
  work.Check(total / 2, total);
  Text out;
  out.reserve(blocks.text.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t b = order[k];
    if (Work::AtCheck(k))
      work.Check(total / 2 + total / 2 * static_cast<std::int64_t>(k) / static_cast<std::int64_t>(order.size()),
                 total);
    out.append(TextView(blocks.text).substr(blocks.starts[b], blocks.starts[b + 1] - blocks.starts[b]));
  }
  work.Progress(total, total);
  return out;
}

}  // namespace molvek
