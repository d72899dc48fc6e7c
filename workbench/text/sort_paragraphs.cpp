#include "workbench/text/sort_paragraphs.h"

#include "workbench/text/blanks.h"
#include "workbench/text/insertion_order.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/work.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

// How the insertion sort is reproduced in O(n log n).
//
// Let t be a block's first line, trimmed and in upper case (its key when it is
// placed), and u the same line without its leading blanks only (t followed by
// the line's trailing blanks). The key K of a new block starts with u CR LF,
// and no placed key holds a CR LF, so comparing a placed key p with K is
// decided within u CR LF, and never gives equality. Call E = u CR LF. The
// insertion sort then puts a new block before the first placed block with
// p > E (ascending), or with p < E (descending).
//
// Every t lies below its own E, and usually no key lies in between: then
// ascending is a stable sort by t, and descending its exact reverse. A key lies
// in (t, E) when it goes on past t with a character that compares below the
// blanks and CR LF there (a tab, a control character): this is where the
// comparison is no ordering, and the insertion sort's result depends on the
// source order. Its structure, with r the rank of t among the distinct keys
// and q the number of distinct keys below E (so r < q):
//
namespace molvek {
namespace {

// The blocks of a text. Block b's text is [starts[b], starts[b + 1]) of the
// regular part of the source followed by `tail`: blocks whose lines all end
// with CR LF in the source are slices of it; the rest (a last line without a
// break, the empty lines that lone CRs add, the completing empty lines) are
// written out in `tail`.
struct Blocks {
  TextView source;
  Text tail;
  std::vector<std::size_t> starts;
  // Each block's u (above), one after the other, each followed by a CR that
  // keeps two neighbours from forming a surrogate pair when upper-cased.
  Text keys;
  std::vector<std::size_t> key_starts;
  std::vector<std::size_t> key_lengths;  // of t, without the trailing blanks
  // Whether a key holds a character below the blank. A key can lie between
  // some t and its E only if it does: it goes on past t with blanks and then
  // a character below the blank, or with CR and one below LF.
  bool keys_hold_controls = false;

  [[nodiscard]] std::size_t Count() const { return starts.size() - 1; }
  [[nodiscard]] std::size_t Size() const { return source.size() + tail.size(); }
  [[nodiscard]] const char16_t* TextOf(std::size_t b) const {
    return starts[b] < source.size() ? source.data() + starts[b] : tail.data() + (starts[b] - source.size());
  }
  [[nodiscard]] std::size_t LengthOf(std::size_t b) const { return starts[b + 1] - starts[b]; }
  [[nodiscard]] TextView Key(std::size_t b) const { return TextView(keys).substr(key_starts[b], key_lengths[b]); }
  [[nodiscard]] TextView Query(std::size_t b) const {
    return TextView(keys).substr(key_starts[b], key_starts[b + 1] - key_starts[b] - 1);
  }
};

std::size_t CountLineBreaks(TextView text) {
  std::size_t pairs = 0;
  for (std::size_t i = 1; i < text.size(); ++i) pairs += (text[i - 1] == kCR) & (text[i] == kLF);
  return pairs;
}

void AddKey(Blocks& blocks, TextView first_line) {
  const TextView u = TrimLeadingBlanks(first_line);
  blocks.key_starts.push_back(blocks.keys.size());
  blocks.key_lengths.push_back(TrimTrailingBlanks(u).size());
  blocks.keys.append(u);
  blocks.keys.push_back(kCR);
}

Blocks SplitIntoBlocks(TextView text, std::uint64_t n) {
  Blocks blocks;
  LineWalker walker(text);
  const auto lines = static_cast<std::uint64_t>(walker.Count());
  // The first `regular_lines` lines, whole blocks, are pieces that end with
  // CR LF in the source.
  const std::uint64_t regular_lines = std::min<std::uint64_t>(CountLineBreaks(text), lines) / n * n;
  const std::uint64_t block_count = lines / n + (lines % n != 0);
  blocks.starts.reserve(block_count + 1);
  blocks.key_starts.reserve(block_count + 1);
  blocks.key_lengths.reserve(block_count);
  blocks.keys.reserve(n == 1 ? text.size() : 0);

  const Work& work = Work::Current();
  const std::int64_t total = SortProgressTotal(text.size());
  std::size_t regular_end = 0;
  TextView line;
  for (std::uint64_t i = 0; i < regular_lines; ++i) {
    walker.Next(line);
    if (Work::AtCheck(i)) work.Check(OffsetIn(text, line), total);
    const auto offset = static_cast<std::size_t>(line.data() - text.data());
    if (i % n == 0) {
      blocks.starts.push_back(offset);
      AddKey(blocks, line);
    }
    regular_end = offset + line.size() + kLineBreak.size();
  }
  blocks.source = text.substr(0, regular_end);

  const std::uint64_t rest = lines - regular_lines;
  if (rest > 0) {
    const std::uint64_t padding = (n - lines % n) % n;
    const std::uint64_t room = blocks.tail.max_size() / 4 - text.size();
    if (rest > room || padding > room - rest) throw std::length_error("the sorted text would be too large");
    blocks.tail.reserve(text.size() - regular_end + 2 * (rest + padding));
    for (std::uint64_t i = 0; i < rest; ++i) {
      walker.Next(line);
      if (Work::AtCheck(i)) work.Check(OffsetIn(text, line), total);
      if (i % n == 0) {
        blocks.starts.push_back(regular_end + blocks.tail.size());
        AddKey(blocks, line);
      }
      blocks.tail.append(line).append(kLineBreak);
    }
    for (std::uint64_t i = 0; i < padding; ++i) blocks.tail.append(kLineBreak);
  }
  blocks.starts.push_back(regular_end + blocks.tail.size());
  blocks.key_starts.push_back(blocks.keys.size());
  work.ThrowIfCancelled();
  UpperInPlace(blocks.keys);
  work.ThrowIfCancelled();
  std::size_t controls = 0;
  for (char16_t c : blocks.keys) controls += c < kBlank;
  blocks.keys_hold_controls = controls > blocks.Count();  // more than the separators
  return blocks;
}

// Whether `key` < u CR LF, by UTF-16 code, a prefix being smaller.
bool IsBelowQuery(TextView key, TextView u) {
  const std::size_t common = std::min(key.size(), u.size());
  const int c = key.substr(0, common).compare(u.substr(0, common));
  if (c != 0) return c < 0;
  if (key.size() <= u.size()) return true;
  return key.substr(u.size()) < kLineBreak;
}

// ---- Sorting the blocks by t, on several threads ----

// t, then the source order: a strict total order, so every thread count gives one result.
struct ByKey {
  const Blocks* blocks;
  std::size_t prefix_units = 0;  // the units the prefixes hold
  bool operator()(const SortItem& a, const SortItem& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    const int c = CompareKeys(blocks->Key(a.block), blocks->Key(b.block), prefix_units);
    return c != 0 ? c < 0 : a.block < b.block;
  }
  [[nodiscard]] bool SameKey(const SortItem& a, const SortItem& b) const {
    return a.prefix == b.prefix && blocks->Key(a.block) == blocks->Key(b.block);
  }
};

// ---- Writing the result ----

// The blocks in the order block_at(0), block_at(1), ..., copied on several threads.
void ReleaseKeys(Blocks& blocks) {
  Text().swap(blocks.keys);
  std::vector<std::size_t>().swap(blocks.key_starts);
  std::vector<std::size_t>().swap(blocks.key_lengths);
}

Text Concatenate(const Blocks& blocks, const std::function<std::size_t(std::size_t)>& block_at) {
  const std::size_t n = blocks.Count();
  Text out(blocks.Size(), u'\0');
  const std::size_t parts = ThreadsFor(n);
  std::vector<std::size_t> sizes(parts + 1, 0);
  auto range = [&](std::size_t part) { return std::pair(n * part / parts, n * (part + 1) / parts); };
  RunTasks(parts, [&](std::size_t part) {
    const auto [from, to] = range(part);
    for (std::size_t k = from; k < to; ++k) sizes[part + 1] += blocks.LengthOf(block_at(k));
  });
  for (std::size_t part = 0; part < parts; ++part) sizes[part + 1] += sizes[part];
  RunTasks(parts, [&](std::size_t part) {
    const auto [from, to] = range(part);
    const Work& work = Work::Current();
    char16_t* at = out.data() + sizes[part];
    for (std::size_t k = from; k < to; ++k) {
      if (Work::AtCheck(k - from)) work.ThrowIfCancelled();
      const std::size_t b = block_at(k);
      at = std::copy_n(blocks.TextOf(b), blocks.LengthOf(b), at);
    }
  });
  return out;
}

}  // namespace

Text SortParagraphs(TextView text, std::int64_t lines_per_block, SortOrder direction) {
  if (lines_per_block < 1) throw std::invalid_argument("lines per paragraph must be 1 or more");
  Blocks blocks = SplitIntoBlocks(text, static_cast<std::uint64_t>(lines_per_block));
  const std::size_t n = blocks.Count();
  if (n == 0) return Text();

  const Work& work = Work::Current();
  const std::int64_t total = SortProgressTotal(text.size());
  const bool byte_units = UnitsFitInBytes(blocks.keys);
  const ByKey less{&blocks, PrefixUnits(byte_units)};
  std::vector<SortItem> items(n);
  const std::size_t prefix_parts = ThreadsFor(n);
  RunTasks(prefix_parts, [&](std::size_t part) {
    for (std::size_t b = n * part / prefix_parts; b < n * (part + 1) / prefix_parts; ++b)
      items[b] = {KeyPrefix(blocks.Key(b), byte_units), b};
  });
  ParallelSort(items, ByPrefixThenBlock);
  SortTiesByKey(
      items, [&](std::size_t b) { return blocks.Key(b); }, byte_units);
  work.Check(total / 2, total);

  // The result is written once the keys are no longer needed: they go first,
  // so that the text, its keys and the result are never held all at once.
  auto sorted_order = [&] {
    ReleaseKeys(blocks);
    Text out = direction == SortOrder::kAscending
                   ? Concatenate(blocks, [&](std::size_t k) { return items[k].block; })
                   : Concatenate(blocks, [&](std::size_t k) { return items[n - 1 - k].block; });
    work.Progress(total, total);
    return out;
  };
  if (!blocks.keys_hold_controls) return sorted_order();

  // Runs of equal t in the sorted items: the ranks.
  const std::size_t parts = ThreadsFor(n);
  std::vector<std::vector<std::size_t>> part_starts(parts);
  RunTasks(parts, [&](std::size_t part) {
    for (std::size_t k = std::max<std::size_t>(1, n * part / parts); k < n * (part + 1) / parts; ++k) {
      if (!less.SameKey(items[k - 1], items[k])) part_starts[part].push_back(k);
    }
  });
  std::vector<std::size_t> group_starts{0};
  for (const auto& starts : part_starts) group_starts.insert(group_starts.end(), starts.begin(), starts.end());
  group_starts.push_back(n);
  auto key_of_rank = [&](std::size_t g) { return blocks.Key(items[group_starts[g]].block); };

  // For each block, the ranks below its E.
  InsertionRanks ranks;
  const bool some_between = FindInsertionRanks(
      group_starts, [&](std::size_t k) { return blocks.Query(items[k].block); },
      [&](std::size_t rank, TextView query) { return IsBelowQuery(key_of_rank(rank), query); },
      [&](std::size_t k) { return items[k].block; }, ranks);
  if (!some_between) return sorted_order();

  items = {};
  ReleaseKeys(blocks);
  const std::vector<std::size_t> order =
      direction == SortOrder::kAscending ? AscendingInsertionOrder(ranks) : DescendingInsertionOrder(ranks);
  Text out = Concatenate(blocks, [&](std::size_t k) { return order[k]; });
  work.Progress(total, total);
  return out;
}

std::optional<std::int64_t> ParseLinesPerBlock(TextView typed) {
  TextView digits = TrimBlanks(typed);
  if (digits.empty()) return std::nullopt;
  if (digits.front() == u'+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::int64_t n = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    if (n > (std::numeric_limits<std::int64_t>::max() - (c - u'0')) / 10) return std::nullopt;
    n = n * 10 + (c - u'0');
  }
  if (n < 1) return std::nullopt;
  return n;
}

}  // namespace molvek
