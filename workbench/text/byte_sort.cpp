#include "workbench/text/byte_sort.h"

#include "unicode/utf8.h"
#include "workbench/text/insertion_order.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/parallel_sort.h"
#include "workbench/text/utf8_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace molvek {
namespace {

constexpr char kCrByte = '\r';
constexpr char kLfByte = '\n';
constexpr char kBlankByte = ' ';

// ---- Upper case, as UpperInPlace maps a key

// A new number for every sort, so that the mappings a thread keeps from an
// earlier sort (perhaps under another locale) are not taken for this one's.
std::atomic<std::uint32_t> sort_generation{0};

class UpperCase {
 public:
  UpperCase() : generation_(++sort_generation) {
    for (char32_t c = 0; c < 128; ++c) {
      ascii_[c] = UpperChar(c);
      keeps_ascii_ = keeps_ascii_ && ascii_[c] < 128;
    }
  }

  [[nodiscard]] char32_t Ascii(unsigned char c) const { return ascii_[c]; }
  // Whether ASCII upper-cases to ASCII (not so in a Turkish locale: i to U+0130).
  [[nodiscard]] bool KeepsAscii() const { return keeps_ascii_; }

  // Any code point; the C library's mapping through a few slots per thread.
  [[nodiscard]] char32_t Of(char32_t c) const {
    if (c < 128) return ascii_[c];
    struct Slot {
      char32_t from = 0;
      char32_t to = 0;
    };
    thread_local std::array<Slot, 64> slots{};
    thread_local std::uint32_t slots_generation = 0;
    if (slots_generation != generation_) {
      slots.fill({});
      slots_generation = generation_;
    }
    Slot& slot = slots[c % slots.size()];
    if (slot.from != c) slot = {c, UpperChar(c)};
    return slot.to;
  }

 private:
  std::array<char32_t, 128> ascii_{};
  bool keeps_ascii_ = true;
  std::uint32_t generation_;
};

// ---- The order bytes of a key

// A UTF-8 lead byte moved so that byte order is UTF-16 code order:
// F0..F4 (supplementary) down to EE..F2, EE..EF (U+E000..U+FFFF) up to F3..F4.
constexpr unsigned char OrderLead(unsigned char b) {
  if (b < 0xEE) return b;
  return b >= 0xF0 ? static_cast<unsigned char>(b - 2) : static_cast<unsigned char>(b + 5);
}

bool IsDigitByte(unsigned char b) { return b >= '0' && b <= '9'; }

// An item holds seven order bytes of its key, and knows whether one more follows.
constexpr std::size_t kPrefixBytes = 7;
constexpr std::size_t kHeld = kPrefixBytes + 1;

// Where order bytes go: a string, up to `want` bytes (a token more at most).
struct StringSink {
  std::string* bytes;
  std::size_t want;
  [[nodiscard]] bool Full() const { return bytes->size() >= want; }
  void Put(unsigned char b) const { bytes->push_back(static_cast<char>(b)); }
};

struct KeyRules {
  SortKind order = SortKind::kExact;
  const UpperCase* upper = nullptr;
};

template <typename Sink>
void PutOrderChar(char32_t c, Sink& sink) {
  std::array<unsigned char, 4> utf8{};
  const unsigned char* end = PutUtf8(c, utf8.data());
  sink.Put(OrderLead(utf8[0]));
  for (const unsigned char* p = utf8.data() + 1; p < end; ++p) sink.Put(*p);
}

template <typename Sink>
void PutLength(std::size_t length, bool complemented, Sink& sink) {
  auto n = static_cast<std::uint32_t>(std::min<std::size_t>(length, UINT32_MAX));
  if (complemented) n = UINT32_MAX - n;
  for (int shift = 24; shift >= 0; shift -= 8) sink.Put(static_cast<unsigned char>(n >> shift));
}

// The character at key[pos] upper-cased; `pos` moves past it.
char32_t UpperCharAt(std::string_view key, std::size_t& pos, const UpperCase& upper) {
  const auto* p = reinterpret_cast<const unsigned char*>(key.data()) + pos;
  if (*p < 0x80) {
    ++pos;
    return upper.Ascii(*p);
  }
  const std::size_t length = Utf8LeadLength(*p);
  pos += length;
  return upper.Of(Utf8CodePoint(p, length));
}

// The exact order: each character upper-cased, in order bytes.
template <typename Sink>
std::size_t PutExact(std::string_view key, std::size_t pos, const UpperCase& upper, Sink& sink) {
  while (pos < key.size() && !sink.Full()) PutOrderChar(UpperCharAt(key, pos, upper), sink);
  return pos;
}

// The natural order: as the exact one, but a run of digits is '0' (which
// compares with any other character as the run's first digit would), its
// length without leading zeros and those digits.
template <typename Sink>
std::size_t PutNatural(std::string_view key, std::size_t pos, const UpperCase& upper, Sink& sink) {
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  while (pos < key.size() && !sink.Full()) {
    // Upper case never makes a digit of anything else, nor changes one.
    if (!IsDigitByte(p[pos])) {
      PutOrderChar(UpperCharAt(key, pos, upper), sink);
      continue;
    }
    std::size_t end = pos;
    while (end < key.size() && IsDigitByte(p[end])) ++end;
    while (pos < end && p[pos] == '0') ++pos;
    sink.Put('0');
    PutLength(end - pos, false, sink);
    for (; pos < end; ++pos) sink.Put(p[pos]);
  }
  return pos;
}

// The numeric order: the number the key starts with (a sign, digits, a
// decimal point and digits): a class (no number, negative, zero,
// positive), then the length of its whole part and its digits without the
// zeros that don't count, all complemented for a negative number and
// closed by the highest byte, so that -1 > -1.5. Nothing after the number counts.
template <typename Sink>
std::size_t PutNumeric(std::string_view key, Sink& sink) {
  std::size_t i = 0;
  bool negative = false;
  if (i < key.size() && (key[i] == '-' || key[i] == '+')) negative = key[i++] == '-';
  auto digits_from = [&](std::size_t from) {
    std::size_t end = from;
    while (end < key.size() && IsDigitByte(static_cast<unsigned char>(key[end]))) ++end;
    return end;
  };
  const std::size_t whole_end = digits_from(i);
  bool present = whole_end > i;
  std::string_view whole = key.substr(i, whole_end - i);
  whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
  std::string_view fraction;
  if (whole_end < key.size() && key[whole_end] == '.') {
    const std::size_t fraction_end = digits_from(whole_end + 1);
    fraction = key.substr(whole_end + 1, fraction_end - whole_end - 1);
    present = present || !fraction.empty();
    const std::size_t last = fraction.find_last_not_of('0');
    fraction = last == std::string_view::npos ? std::string_view() : fraction.substr(0, last + 1);
  }
  if (!present) {
    sink.Put(1);
  } else if (whole.empty() && fraction.empty()) {
    sink.Put(3);
  } else {
    sink.Put(negative ? 2 : 4);
    PutLength(whole.size(), negative, sink);
    auto put_digits = [&](std::string_view digits) {
      for (const char d : digits) sink.Put(static_cast<unsigned char>(negative ? '9' - d + '0' : d));
    };
    put_digits(whole);
    put_digits(fraction);
    if (negative) sink.Put(0xFF);
  }
  return key.size();
}

// Puts the order bytes of key[pos..) into `sink` until it is full or the
// key ends; returns where it stopped (always behind a whole character or
// digit run). The numeric order puts the whole key's bytes at once.
template <typename Sink>
std::size_t PutOrderBytes(std::string_view key, std::size_t pos, const KeyRules& rules, Sink& sink) {
  switch (rules.order) {
    case SortKind::kNatural: return PutNatural(key, pos, *rules.upper, sink);
    case SortKind::kNumeric: return PutNumeric(key, sink);
    default: return PutExact(key, pos, *rules.upper, sink);
  }
}

// How many leading bytes two texts share.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x != y) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// The order of key `a` and key `b` followed by the order bytes `b_after`.
int CompareKeys(std::string_view a, std::string_view b, const KeyRules& rules, std::string_view b_after = {}) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  if (rules.order == SortKind::kExact) {
    // Characters map one by one: what both start with is the same in order
    // bytes too. From the start of the character where they part.
    std::size_t same = CommonPrefix(a, b);
    while (same > 0 && same < a.size() && (static_cast<unsigned char>(a[same]) & 0xC0) == 0x80) --same;
    pa = pb = same;
  }
  thread_local std::string bytes_a;
  thread_local std::string bytes_b;
  bytes_a.clear();
  bytes_b.clear();
  // Whether a key has order bytes not yet put (an empty one has some in the numeric order).
  bool more_a = true;
  bool more_b = true;
  bool after_put = b_after.empty();
  std::size_t i = 0;  // bytes already compared
  constexpr std::size_t kStep = 64;
  while (true) {
    const std::size_t want = i + kStep;
    StringSink sink_a{&bytes_a, want};
    StringSink sink_b{&bytes_b, want};
    if (more_a && !sink_a.Full()) {
      pa = PutOrderBytes(a, pa, rules, sink_a);
      more_a = pa < a.size();
    }
    if (more_b && !sink_b.Full()) {
      pb = PutOrderBytes(b, pb, rules, sink_b);
      more_b = pb < b.size();
    }
    if (!more_b && !after_put) {
      bytes_b.append(b_after);
      after_put = true;
    }
    const std::size_t common = std::min(bytes_a.size(), bytes_b.size());
    if (common > i) {
      const int c = std::memcmp(bytes_a.data() + i, bytes_b.data() + i, common - i);
      if (c != 0) return c < 0 ? -1 : 1;
      i = common;
    }
    const bool a_ended = !more_a && bytes_a.size() == i;
    const bool b_ended = !more_b && after_put && bytes_b.size() == i;
    if (a_ended || b_ended) return a_ended && b_ended ? 0 : (a_ended ? -1 : 1);
  }
}

// ---- Lines and keys

// Index of the first CR LF pair at or after `from` (there is one: the
// regular part of a text ends with one).
std::size_t LineBreakAt(std::string_view text, std::size_t from) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin + from; p < end;) {
    const auto* cr = static_cast<const char*>(std::memchr(p, kCrByte, static_cast<std::size_t>(end - p)));
    if (cr == nullptr || cr + 1 >= end) break;
    if (cr[1] == kLfByte) return static_cast<std::size_t>(cr - begin);
    p = cr + 1;
  }
  return text.size();
}

std::string_view TrimLeading(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlankByte);
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

std::string_view TrimTrailing(std::string_view s) {
  const std::size_t last = s.find_last_not_of(kBlankByte);
  return last == std::string_view::npos ? std::string_view() : s.substr(0, last + 1);
}

// KeyField (sort_orders.h) on bytes: a match of valid UTF-8 in valid UTF-8
// starts and ends at characters, so it is the match of the decoded texts.
std::string_view FieldOf(std::string_view line, std::int64_t field, std::string_view separator) {
  std::size_t start = 0;
  for (std::int64_t f = 1; f < field; ++f) {
    const std::size_t at = line.find(separator, start);
    if (at == std::string_view::npos) return {};
    start = at + separator.size();
  }
  const std::size_t end = line.find(separator, start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

bool IsAscii(std::string_view s) {
  std::uint64_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, sizeof word);
    high |= word;
  }
  for (; i < s.size(); ++i) high |= static_cast<unsigned char>(s[i]);
  return (high & 0x8080808080808080u) == 0;
}

bool HoldsControl(std::string_view s) {
  unsigned char below = 0;
  for (const char c : s) below |= static_cast<unsigned char>(static_cast<unsigned char>(c) < 0x20);
  return below != 0;
}

// What is sorted, in 12 bytes: seven order bytes of a block's key
// (zero-padded, big-endian: at first its first seven), how many there are
// (0 to 7, or 8 for more) and the offset of the block's first line (its
// place in the source order), in 36 bits. The first eight bytes hold the
// order bytes, the count and the offset's top four bits, the last four the
// rest of the offset: sorting by both is sorting by those bytes, a shorter
// key first, then by source order.
struct BlockItem {
  static constexpr unsigned kOffsetBits = 36;
  std::uint32_t words[3];  // 4-byte aligned, so that a vector of them packs tight

  void Set(std::uint64_t bytes, std::uint64_t length, std::uint64_t offset) {
    const std::uint64_t high = (bytes << 8) | (length << 4) | (offset >> 32);
    std::memcpy(words, &high, sizeof high);
    words[2] = static_cast<std::uint32_t>(offset);
  }
  // The order bytes and their count, above the offset's top bits.
  [[nodiscard]] std::uint64_t High() const {
    std::uint64_t high;
    std::memcpy(&high, words, sizeof high);
    return high;
  }
  [[nodiscard]] std::uint64_t Offset() const { return ((High() & 0xF) << 32) | words[2]; }
  [[nodiscard]] unsigned Length() const { return static_cast<unsigned>((High() >> 4) & 0xF); }
  // Whether two items hold the same order bytes, as many of them.
  [[nodiscard]] bool SameBytes(const BlockItem& other) const { return (High() >> 4) == (other.High() >> 4); }
};
static_assert(sizeof(BlockItem) == 12);

[[nodiscard]] bool ByPrefixThenTag(const BlockItem& a, const BlockItem& b) {
  const std::uint64_t ha = a.High();
  const std::uint64_t hb = b.High();
  return ha != hb ? ha < hb : a.words[2] < b.words[2];
}

// Seven order bytes of a key from `from` on, and how many there are (8: more).
struct Window {
  std::uint64_t bytes = 0;
  std::uint64_t length = 0;
};

struct WindowSink {
  std::size_t from;
  std::size_t count = 0;
  std::uint64_t bytes = 0;
  [[nodiscard]] bool Full() const { return count >= from + kHeld; }
  void Put(unsigned char b) {
    if (count >= from && count < from + kPrefixBytes) {
      bytes |= std::uint64_t{b} << (8 * (from + kPrefixBytes - 1 - count));
    }
    ++count;
  }
};

// The blocks of a text. Blocks whose lines all end with CR LF in the source
// (the regular part, [0, regular_end)) are slices of it, named by the offset
// of their first line. The rest (the lines of the last CR LF pairs that
// make no whole block, the piece behind the last pair, the empty lines of
// lone CRs and the completing ones) are tail blocks, named regular_end + k.
struct ByteBlocks {
  std::string_view text;
  std::uint64_t n = 1;
  SortOptions options;
  std::string separator;  // options.separator in UTF-8
  KeyRules rules;
  bool whole_line_exact = false;  // SortParagraphs' order
  std::size_t regular_end = 0;
  std::size_t body_end = 0;    // behind the last CR LF pair
  bool has_rest_line = false;  // the piece behind the last pair is a line
  std::uint64_t tail_blocks = 0;

  [[nodiscard]] bool IsTail(std::uint64_t offset) const { return offset >= regular_end; }

  [[nodiscard]] std::string_view LineAt(std::size_t offset) const {
    return text.substr(offset, LineBreakAt(text, offset) - offset);
  }

  [[nodiscard]] std::string_view FirstLine(std::uint64_t offset) const {
    if (!IsTail(offset)) return LineAt(offset);
    if (offset > regular_end) return {};
    if (regular_end < body_end) return LineAt(regular_end);
    return has_rest_line ? text.substr(body_end) : std::string_view();
  }

  // u of SortParagraphs: the first line without its leading blanks.
  [[nodiscard]] std::string_view Query(std::string_view line) const { return TrimLeading(line); }

  [[nodiscard]] std::string_view KeyOf(std::string_view line) const {
    if (options.key_field > 0) line = FieldOf(line, options.key_field, separator);
    return TrimTrailing(TrimLeading(line));
  }

  [[nodiscard]] std::string_view KeyAt(std::uint64_t offset) const { return KeyOf(FirstLine(offset)); }

  // The key of a block, or for the exact order of whole lines a part that
  // starts it and holds its first `chars` characters at least: each gives
  // at least one order byte, and the order bytes of a part start those of
  // the key. Read no further than that, rather than to the line's end.
  [[nodiscard]] std::string_view KeyStartAt(std::uint64_t offset, std::size_t chars) const {
    if (!whole_line_exact || IsTail(offset)) return KeyAt(offset);
    const char* p = text.data() + offset;  // a regular line: it ends with CR LF
    while (*p == kBlankByte) ++p;
    const char* start = p;
    std::size_t counted = 0;
    for (bool after_blank = false;; ++p) {
      const char c = *p;
      if (c == kCrByte && p[1] == kLfByte) return TrimTrailing(std::string_view(start, p - start));
      const bool starts_char = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      // Cut before a character, behind one that is not a blank, which the key then reaches past.
      if (starts_char && counted >= chars && !after_blank) return std::string_view(start, p - start);
      if (starts_char) {
        ++counted;
        after_blank = c == kBlankByte;
      }
    }
  }

  [[nodiscard]] Window WindowOf(std::string_view key, std::size_t from) const {
    WindowSink sink{from};
    // Where the key starts with `from` ASCII bytes, they are its first `from` order bytes.
    if (rules.order == SortKind::kExact && rules.upper->KeepsAscii() && from <= key.size() &&
        IsAscii(key.substr(0, from))) {
      sink.count = from;
      PutExact(key, from, *rules.upper, sink);
    } else {
      PutOrderBytes(key, 0, rules, sink);
    }
    return {sink.bytes, std::min<std::uint64_t>(sink.count - std::min(sink.count, from), kHeld)};
  }

  [[nodiscard]] BlockItem ItemOf(std::string_view line, std::uint64_t offset) const {
    const Window window = WindowOf(KeyOf(line), 0);
    BlockItem item{};
    item.Set(window.bytes, window.length, offset);
    return item;
  }

  // The order of the keys of two blocks.
  [[nodiscard]] int CompareBlocks(const BlockItem& a, const BlockItem& b) const {
    return CompareKeys(KeyAt(a.Offset()), KeyAt(b.Offset()), rules);
  }

  // Whether two sorted neighbours have the same key: keys that differ in
  // the bytes their items hold differ (equal keys were refined alike).
  [[nodiscard]] bool SameKey(const BlockItem& a, const BlockItem& b) const {
    return a.SameBytes(b) && CompareBlocks(a, b) == 0;
  }
};

// ---- Sorting the items

// Asks for the line at `offset` to be brought into the cache: the keys of
// sorted items lie all over the text.
void Prefetch(std::string_view text, std::uint64_t offset) {
#if defined(__GNUC__)
  if (offset < text.size()) __builtin_prefetch(text.data() + offset);
#endif
}

// Puts items sorted by ByPrefixThenTag, each prefix the first order bytes of
// its key, into the order of the keys (ties by source order): a run of
// items with the same seven bytes and more to come is sorted again by the
// next seven of each key, level after level, so that a key is read once per
// level rather than once per comparison; past kLevels levels a run is
// sorted by comparing the keys whole. The items' bytes are left changed.
void SortTiesByKey(const ByteBlocks& blocks, std::vector<BlockItem>& items) {
  constexpr std::size_t kLevels = 9;    // 63 bytes of each key
  constexpr std::ptrdiff_t kAhead = 8;  // items whose lines are fetched ahead
  struct Run {
    std::size_t from, to, offset;  // items [from, to) share the keys' first `offset` order bytes
  };
  auto same_bytes = [&](std::size_t i, std::size_t j) { return items[i].SameBytes(items[j]); };
  auto push_runs = [&](std::vector<Run>& runs, std::size_t from, std::size_t to, std::size_t offset) {
    for (std::size_t i = from; i < to;) {
      std::size_t j = i + 1;
      while (j < to && same_bytes(i, j)) ++j;
      if (j - i > 1 && items[i].Length() == kHeld) runs.push_back({i, j, offset});
      i = j;
    }
  };
  auto refine = [&](std::size_t from, std::size_t to) {
    const Work& work = Work::Current();
    std::vector<Run> runs;
    push_runs(runs, from, to, kPrefixBytes);
    std::size_t done = 0;
    while (!runs.empty()) {
      const Run run = runs.back();
      runs.pop_back();
      if (Work::AtCheck(++done)) work.ThrowIfCancelled();
      BlockItem* first = items.data() + run.from;
      BlockItem* last = items.data() + run.to;
      if (run.offset >= kPrefixBytes * kLevels) {
        std::sort(first, last, [&](const BlockItem& a, const BlockItem& b) {
          const int c = blocks.CompareBlocks(a, b);
          return c != 0 ? c < 0 : a.Offset() < b.Offset();
        });
        continue;
      }
      for (BlockItem* item = first; item != last; ++item) {
        if (last - item > kAhead) Prefetch(blocks.text, item[kAhead].Offset());
        const Window window = blocks.WindowOf(blocks.KeyStartAt(item->Offset(), run.offset + kHeld), run.offset);
        item->Set(window.bytes, window.length, item->Offset());
      }
      std::sort(first, last, ByPrefixThenTag);
      push_runs(runs, run.from, run.to, run.offset + kPrefixBytes);
    }
  };
  // Parts cut between runs, one to a thread.
  const std::size_t n = items.size();
  const std::size_t parts = ThreadsFor(n);
  std::vector<std::size_t> bounds(parts + 1, n);
  bounds[0] = 0;
  for (std::size_t i = 1; i < parts; ++i) {
    std::size_t at = std::max(bounds[i - 1], n / parts * i);
    while (at > 0 && at < n && same_bytes(at, at - 1)) ++at;
    bounds[i] = at;
  }
  RunTasks(parts, [&](std::size_t i) { refine(bounds[i], bounds[i + 1]); });
}

// Where each run of equal keys of the sorted items starts, and the count at the end.
std::vector<std::size_t> GroupStarts(const ByteBlocks& blocks, const std::vector<BlockItem>& items) {
  const std::size_t n = items.size();
  const std::size_t parts = ThreadsFor(n);
  std::vector<std::vector<std::size_t>> part_starts(parts);
  RunTasks(parts, [&](std::size_t part) {
    for (std::size_t k = std::max<std::size_t>(1, n * part / parts); k < n * (part + 1) / parts; ++k) {
      if (!blocks.SameKey(items[k - 1], items[k])) part_starts[part].push_back(k);
    }
  });
  std::vector<std::size_t> starts;
  if (n > 0) starts.push_back(0);
  for (const auto& part : part_starts) starts.insert(starts.end(), part.begin(), part.end());
  starts.push_back(n);
  return starts;
}

// ---- Cutting the text into blocks

// Counts the CR LF pairs in [from, to) (a pair is never cut: `to` is behind one or at the end).
std::uint64_t CountPairs(std::string_view text, std::size_t from, std::size_t to) {
  std::uint64_t pairs = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = from; i + 1 < to; ++i)
    pairs += static_cast<std::uint64_t>((p[i] == 0x0D) & (p[i + 1] == 0x0A));
  return pairs;
}

// Items of the regular blocks, in source order, cut on several threads;
// whether some block's u holds a character below the blank.
bool CutRegularBlocks(const ByteBlocks& blocks, std::uint64_t regular_lines, std::vector<BlockItem>& items) {
  const std::string_view text = blocks.text;
  const std::size_t parts = ThreadsFor(static_cast<std::size_t>(regular_lines));
  std::vector<std::size_t> bounds(parts + 1, blocks.regular_end);
  bounds[0] = 0;
  for (std::size_t i = 1; i < parts; ++i) {
    const std::size_t at = std::max(bounds[i - 1], blocks.regular_end / parts * i);
    const std::size_t pair = at == 0 ? 0 : LineBreakAt(text, at - 1);  // the line that goes on at `at`
    bounds[i] = std::min(blocks.regular_end, pair + 2);
  }
  std::vector<std::uint64_t> first_line(parts + 1, 0);
  RunTasks(parts,
           [&](std::size_t part) { first_line[part + 1] = CountPairs(text, bounds[part], bounds[part + 1]); });
  for (std::size_t part = 0; part < parts; ++part) first_line[part + 1] += first_line[part];
  std::vector<char> controls(parts, 0);
  const std::uint64_t n = blocks.n;
  RunTasks(parts, [&](std::size_t part) {
    const Work& work = Work::Current();
    std::uint64_t line_index = first_line[part];
    bool held = false;
    for (std::size_t at = bounds[part]; at < bounds[part + 1]; ++line_index) {
      const std::size_t line_end = LineBreakAt(text, at);
      if (line_index % n == 0) {
        if (Work::AtCheck(static_cast<std::size_t>(line_index / n))) work.ThrowIfCancelled();
        const std::string_view line = text.substr(at, line_end - at);
        items[static_cast<std::size_t>(line_index / n)] = blocks.ItemOf(line, at);
        if (blocks.whole_line_exact && !held) held = HoldsControl(blocks.Query(line));
      }
      at = line_end + 2;
    }
    controls[part] = held ? 1 : 0;
  });
  return std::find(controls.begin(), controls.end(), 1) != controls.end();
}

// ---- Writing the result

// A run of line breaks to write empty lines from.
const std::string& LineBreaks() {
  static const std::string breaks = [] {
    std::string s;
    for (int i = 0; i < 4096; ++i) s += kUtf8LineBreak;
    return s;
  }();
  return breaks;
}

// What one thread writes of a batch: small blocks copied into its buffer,
// large ones (and all once the buffer is full) as views of the source.
class PartWriter {
 public:
  void Clear() {
    buffer_.clear();
    pieces_.clear();
  }

  void Put(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > kDirect || buffer_.size() + bytes.size() > kBufferLimit) {
      pieces_.push_back({false, reinterpret_cast<std::uintptr_t>(bytes.data()), bytes.size()});
      return;
    }
    if (pieces_.empty() || !pieces_.back().in_buffer) pieces_.push_back({true, buffer_.size(), 0});
    buffer_.append(bytes);
    pieces_.back().size += bytes.size();
  }

  void PutLineBreaks(std::uint64_t count) {
    const std::string& breaks = LineBreaks();
    const std::uint64_t per_run = breaks.size() / 2;
    for (; count > 0; count -= std::min(count, per_run)) {
      Put(std::string_view(breaks).substr(0, 2 * static_cast<std::size_t>(std::min(count, per_run))));
    }
  }

  void WriteTo(ByteOutput& out) const {
    for (const Piece& piece : pieces_) {
      if (piece.in_buffer) {
        out.Append(std::string_view(buffer_).substr(piece.at, piece.size));
      } else {
        out.AppendSource(std::string_view(reinterpret_cast<const char*>(piece.at), piece.size));
      }
    }
  }

 private:
  static constexpr std::size_t kDirect = std::size_t{1} << 12;
  static constexpr std::size_t kBufferLimit = std::size_t{1} << 24;
  struct Piece {
    bool in_buffer;
    std::uintptr_t at;  // in the buffer, or the address in the source
    std::size_t size;
  };
  std::string buffer_;
  std::vector<Piece> pieces_;
};

void PutBlock(const ByteBlocks& blocks, std::uint64_t offset, PartWriter& writer) {
  const std::string_view text = blocks.text;
  if (!blocks.IsTail(offset)) {
    std::size_t end = static_cast<std::size_t>(offset);
    for (std::uint64_t i = 0; i < blocks.n; ++i) end = LineBreakAt(text, end) + 2;
    writer.Put(text.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset)));
    return;
  }
  if (offset > blocks.regular_end) {
    writer.PutLineBreaks(blocks.n);
    return;
  }
  // The first tail block: the lines left of the CR LF part, the piece behind it, empty lines.
  const std::string_view left = text.substr(blocks.regular_end, blocks.body_end - blocks.regular_end);
  std::uint64_t lines = CountPairs(text, blocks.regular_end, blocks.body_end);
  writer.Put(left);
  if (blocks.has_rest_line) {
    writer.Put(text.substr(blocks.body_end));
    writer.PutLineBreaks(1);
    ++lines;
  }
  writer.PutLineBreaks(blocks.n - lines);
}

// The blocks of offset_at(0), offset_at(1), ... into `out`, a batch at a
// time: each thread gathers its part of the batch, then the parts are written in order.
template <typename OffsetAt>
void WriteBlocks(const ByteBlocks& blocks, std::size_t count, const OffsetAt& offset_at, ByteOutput& out) {
  constexpr std::size_t kAhead = 8;  // blocks whose text is fetched ahead
  const Work& work = Work::Current();
  const std::int64_t total = SortProgressTotal(blocks.text.size());
  const std::size_t parts = ThreadsFor(count);
  const std::size_t average = std::max<std::size_t>(1, blocks.text.size() / std::max<std::size_t>(1, count));
  const std::size_t per_part =
      std::clamp<std::size_t>((std::size_t{1} << 20) / average, 256, std::size_t{1} << 16);
  std::vector<PartWriter> writers(parts);
  for (std::size_t batch = 0; batch < count; batch += parts * per_part) {
    // The second half of the progress, by the blocks written.
    work.Check(total / 2 + static_cast<std::int64_t>(static_cast<double>(total / 2) * static_cast<double>(batch) /
                                                     static_cast<double>(count)),
               total);
    RunTasks(parts, [&](std::size_t part) {
      PartWriter& writer = writers[part];
      writer.Clear();
      const std::size_t from = std::min(count, batch + part * per_part);
      const std::size_t to = std::min(count, from + per_part);
      for (std::size_t k = from; k < to; ++k) {
        if (k + kAhead < to) Prefetch(blocks.text, offset_at(k + kAhead));
        PutBlock(blocks, offset_at(k), writer);
      }
    });
    for (const PartWriter& writer : writers) writer.WriteTo(out);
  }
  work.Progress(total, total);
}

// ---- The insertion-sort order of SortParagraphs

// The order where some key lies between a t and its E (sort_paragraphs.cpp):
// the ranks of the sorted items, then the order of insertion_order.h, as
// offsets. Empty when no key lies between: the sorted items are the order.
std::vector<std::uint64_t> InsertionOrder(const ByteBlocks& blocks, const std::vector<BlockItem>& items,
                                          std::vector<std::uint64_t> offsets, SortOrder direction) {
  const std::size_t n = items.size();
  const std::vector<std::size_t> group_starts = GroupStarts(blocks, items);
  auto key_of_rank = [&](std::size_t g) { return blocks.KeyAt(items[group_starts[g]].Offset()); };
  auto index_of = [&](std::uint64_t offset) {
    return static_cast<std::size_t>(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
  };

  InsertionRanks ranks;
  const bool some_between = FindInsertionRanks(
      group_starts, [&](std::size_t k) { return blocks.Query(blocks.FirstLine(items[k].Offset())); },
      [&](std::size_t rank, std::string_view query) {
        return CompareKeys(key_of_rank(rank), query, blocks.rules, kUtf8LineBreak) < 0;
      },
      [&](std::size_t k) { return index_of(items[k].Offset()); }, ranks);
  if (!some_between) return {};
  const std::vector<std::size_t> order =
      direction == SortOrder::kAscending ? AscendingInsertionOrder(ranks) : DescendingInsertionOrder(ranks);
  std::vector<std::uint64_t> result(n);
  for (std::size_t k = 0; k < n; ++k) result[k] = offsets[order[k]];
  return result;
}

// The separator in UTF-8; false for one with a lone surrogate.
bool SeparatorInUtf8(TextView separator, std::string& utf8) {
  for (std::size_t i = 0; i < separator.size();) {
    const Utf16Character c = Utf16CharacterAt(separator.data(), i, separator.size());
    if (c.code_point == kReplacementCharacter && separator[i] != kReplacementCharacter) return false;
    std::array<unsigned char, 4> bytes{};
    const unsigned char* end = PutUtf8(c.code_point, bytes.data());
    utf8.append(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(end - bytes.data()));
    i += c.units;
  }
  return true;
}

}  // namespace

bool Utf8SortBlocks(std::string_view text, std::int64_t lines_per_block, const SortOptions& options,
                    ByteOutput& out) {
  if (lines_per_block < 1) throw std::invalid_argument("lines per paragraph must be 1 or more");
  if (options.key_field < 0) throw std::invalid_argument("the key field must be 1 or more");
  if (options.key_field > 0 && options.separator.empty()) throw std::invalid_argument("the separator is empty");
  if (options.order == SortKind::kLocale) return false;

  ByteBlocks blocks;
  blocks.text = text;
  blocks.n = static_cast<std::uint64_t>(lines_per_block);
  blocks.options = options;
  if (options.key_field > 0 && !SeparatorInUtf8(options.separator, blocks.separator)) return false;
  const UpperCase upper;
  blocks.rules = {options.order, &upper};
  blocks.whole_line_exact = options.order == SortKind::kExact && options.key_field == 0;

  const Utf8LineWalker walker(text);
  const auto lines = static_cast<std::uint64_t>(walker.Count());
  if (lines == 0) return true;
  const std::uint64_t n = blocks.n;
  const std::uint64_t padding = (n - lines % n) % n;
  if (padding > std::max<std::uint64_t>(text.size(), 1u << 20)) return false;
  blocks.body_end = walker.Body().size();
  blocks.has_rest_line = walker.LinesAfterBody() > 0;
  const std::uint64_t pairs = lines - static_cast<std::uint64_t>(walker.LinesAfterBody());
  const std::uint64_t regular_lines = pairs / n * n;
  blocks.regular_end = regular_lines == 0 ? 0 : [&] {
    // Behind the last line of the last whole block: count the pairs back from the body's end.
    std::size_t end = blocks.body_end;
    for (std::uint64_t k = regular_lines; k < pairs; ++k) end = text.rfind(kUtf8LineBreak, end - 3) + 2;
    return end;
  }();
  blocks.tail_blocks = (lines - regular_lines + padding) / n;
  // An item names a block by an offset of 36 bits.
  if (text.size() + blocks.tail_blocks >= (std::uint64_t{1} << BlockItem::kOffsetBits)) return false;

  // The progress is told as the decoded sort tells it: the first half for
  // the blocks cut and sorted, the second for the result written.
  const Work& work = Work::Current();
  const std::int64_t total = SortProgressTotal(text.size());
  work.Check(0, total);
  const std::size_t regular_blocks = static_cast<std::size_t>(regular_lines / n);
  std::vector<BlockItem> items(regular_blocks + static_cast<std::size_t>(blocks.tail_blocks));
  bool controls = CutRegularBlocks(blocks, regular_lines, items);
  for (std::uint64_t k = 0; k < blocks.tail_blocks; ++k) {
    const std::uint64_t offset = blocks.regular_end + k;
    const std::string_view line = blocks.FirstLine(offset);
    items[regular_blocks + static_cast<std::size_t>(k)] = blocks.ItemOf(line, offset);
    if (blocks.whole_line_exact && !controls) controls = HoldsControl(blocks.Query(line));
  }

  // Ascending by key, ties in source order.
  std::vector<std::uint64_t> offsets;
  if (controls) {
    offsets.resize(items.size());
    for (std::size_t b = 0; b < items.size(); ++b) offsets[b] = items[b].Offset();
  }
  work.Check(total / 4, total);
  ParallelSort(items, ByPrefixThenTag);
  SortTiesByKey(blocks, items);

  const std::size_t count = items.size();
  const bool descending = options.direction == SortOrder::kDescending;
  if (controls) {
    const std::vector<std::uint64_t> order = InsertionOrder(blocks, items, std::move(offsets), options.direction);
    if (!order.empty()) {
      items = {};
      WriteBlocks(
          blocks, count, [&](std::size_t k) { return order[k]; }, out);
      return true;
    }
  }
  if (!descending) {
    WriteBlocks(
        blocks, count, [&](std::size_t k) { return items[k].Offset(); }, out);
  } else if (blocks.whole_line_exact) {
    // SortParagraphs' descending order is the exact reverse of the ascending one.
    WriteBlocks(
        blocks, count, [&](std::size_t k) { return items[count - 1 - k].Offset(); }, out);
  } else {
    // The other orders reverse the comparison: the runs of equal keys from
    // the last, each in source order.
    const std::vector<std::size_t> starts = GroupStarts(blocks, items);
    std::vector<std::uint64_t> order;
    order.reserve(count);
    for (std::size_t g = starts.size() - 1; g-- > 0;) {
      for (std::size_t k = starts[g]; k < starts[g + 1]; ++k) order.push_back(items[k].Offset());
    }
    items = {};
    WriteBlocks(
        blocks, count, [&](std::size_t k) { return order[k]; }, out);
  }
  return true;
}

}  // namespace molvek
