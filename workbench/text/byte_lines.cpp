#include "workbench/text/byte_lines.h"

#include "workbench/text/letter_case.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {

// ---- ByteOutput

ByteOutput::ByteOutput(Write write) : write_(std::move(write)), buffer_(kCapacity, '\0') {}

ByteOutput::~ByteOutput() { Flush(); }

void ByteOutput::FlushBuffer() {
  if (used_ == 0) return;
  write_(std::string_view(buffer_.data(), used_));
  used_ = 0;
  wrote_ = true;
}

void ByteOutput::FlushRun() {
  const std::string_view run = run_;
  run_ = {};
  if (run.size() >= kDirectRun) {
    FlushBuffer();
    write_(run);
    wrote_ = true;
  } else {
    Append(run);
  }
}

void ByteOutput::AppendLarge(std::string_view bytes) {
  FlushBuffer();
  if (bytes.size() >= kCapacity) {
    write_(bytes);
    wrote_ = true;
    return;
  }
  std::memcpy(buffer_.data(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void ByteOutput::Flush() {
  if (!run_.empty()) FlushRun();
  FlushBuffer();
}

namespace {

constexpr char kCrByte = '\r';
constexpr char kLfByte = '\n';

// The length of the UTF-8 sequence its lead byte starts (valid UTF-8).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// How many CR bytes the text holds, and how many of them a LF follows.
struct BreakCounts {
  std::int64_t crs = 0;
  std::int64_t pairs = 0;
};

BreakCounts CountBreaks(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  BreakCounts counts;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Per byte lane (at most 255 rounds), then added up.
  const __m128i cr = _mm_set1_epi8(kCrByte);
  const __m128i lf = _mm_set1_epi8(kLfByte);
  const __m128i zero = _mm_setzero_si128();
  const auto add_lanes = [&](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    return static_cast<std::int64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::int64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  };
  while (i + 17 <= n) {
    __m128i cr_lanes = zero;
    __m128i pair_lanes = zero;
    for (int round = 0; round < 255 && i + 17 <= n; ++round, i += 16) {
      const __m128i is_cr = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), cr);
      const __m128i next_lf = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1)), lf);
      cr_lanes = _mm_sub_epi8(cr_lanes, is_cr);
      pair_lanes = _mm_sub_epi8(pair_lanes, _mm_and_si128(is_cr, next_lf));
    }
    counts.crs += add_lanes(cr_lanes);
    counts.pairs += add_lanes(pair_lanes);
  }
#endif
  for (; i < n; ++i) {
    if (p[i] != kCrByte) continue;
    ++counts.crs;
    counts.pairs += (i + 1 < n && p[i + 1] == kLfByte);
  }
  return counts;
}

// Whether the bytes behind the last CR decode to at least two UTF-16 units.
bool TwoUnitsOrMore(std::string_view tail) {
  if (tail.empty()) return false;
  const std::size_t first = SequenceLength(static_cast<unsigned char>(tail[0]));
  return first == 4 || tail.size() > first;
}

// Index of the first CR LF pair at or after `from`, or npos.
std::size_t FindUtf8LineBreak(std::string_view text, std::size_t from) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin + std::min(from, text.size()); p < end;) {
    const auto* cr = static_cast<const char*>(std::memchr(p, kCrByte, static_cast<std::size_t>(end - p)));
    if (cr == nullptr || cr + 1 >= end) break;
    if (cr[1] == kLfByte) return static_cast<std::size_t>(cr - begin);
    p = cr + 1;
  }
  return std::string_view::npos;
}

// The first occurrence of a fixed string of bytes: candidates filtered on its
// first and last bytes sixteen at a time, then compared. (A common first
// byte, 'o' of "omega", makes a plain find compare at nearly every byte.)
// A text that makes it compare too much (aaa...ab against aaa...) is
// finished with a Boyer-Moore search, so it stays linear.
class ByteFinder {
 public:
  explicit ByteFinder(std::string_view key) : key_(key) {}

  [[nodiscard]] std::size_t Find(std::string_view text, std::size_t from = 0) const {
    const std::size_t m = key_.size();
    const std::size_t n = text.size();
    if (m == 0) return from <= n ? from : std::string_view::npos;
    if (from > n || n - from < m) return std::string_view::npos;
    if (m == 1) return text.find(key_[0], from);
    const char* s = text.data();
    const std::size_t end = n - m + 1;  // candidates start in [from, end)
    std::size_t i = from;
    std::size_t verified = 0;  // bytes compared for candidates that failed
    const auto too_many = [&] { return verified > 4 * (i - from) + 64 * m + 1024; };
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(key_[0]);
    const __m128i last = _mm_set1_epi8(key_[m - 1]);
    for (; i + 16 <= end; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
      auto bits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
      while (bits != 0) {
        const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bits));
        if (std::memcmp(s + at + 1, key_.data() + 1, m - 2) == 0) return at;
        verified += m;
        bits &= bits - 1;
      }
      if (too_many()) return FindBoyerMoore(text, i + 16);
    }
#endif
    for (; i < end; ++i) {
      if (s[i] != key_[0] || s[i + m - 1] != key_[m - 1]) continue;
      if (std::memcmp(s + i + 1, key_.data() + 1, m - 2) == 0) return i;
      verified += m;
      if (too_many()) return FindBoyerMoore(text, i + 1);
    }
    return std::string_view::npos;
  }

 private:
  [[nodiscard]] std::size_t FindBoyerMoore(std::string_view text, std::size_t from) const {
    const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                                text.end(), std::boyer_moore_searcher(key_.begin(), key_.end()));
    return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
  }

  std::string_view key_;
};

}  // namespace

// ---- Utf8LineWalker

Utf8LineWalker::Utf8LineWalker(std::string_view text) : text_(text) {
  const BreakCounts counts = CountBreaks(text);
  if (counts.crs == 0) {
    lines_after_ = text.empty() ? 0 : 1;
  } else {
    const std::size_t last_pair = text.rfind(kUtf8LineBreak);
    body_end_ = last_pair == std::string_view::npos ? 0 : last_pair + 2;
    const std::size_t last_cr = text.rfind(kCrByte);
    lines_after_ = (counts.crs - counts.pairs) + (TwoUnitsOrMore(text.substr(last_cr + 1)) ? 1 : 0);
  }
  count_ = counts.pairs + lines_after_;
}

bool Utf8LineWalker::Next(std::string_view& line, std::string_view& with_break) {
  if (pos_ < body_end_) {
    const std::size_t br = FindUtf8LineBreak(text_, pos_);  // the body ends with a pair
    line = text_.substr(pos_, br - pos_);
    with_break = text_.substr(pos_, br + 2 - pos_);
    pos_ = br + 2;
    return true;
  }
  if (given_after_ >= lines_after_) return false;
  line = given_after_ == 0 ? text_.substr(body_end_) : std::string_view();
  with_break = line;
  ++given_after_;
  return true;
}

std::int64_t Utf8LineWalker::Remaining() const {
  if (pos_ >= body_end_) return lines_after_ - given_after_;
  // Lines of the body not given yet: the pairs behind pos_.
  return CountBreaks(text_.substr(pos_, body_end_ - pos_)).pairs + lines_after_;
}

namespace {

// Writes a line of the walker followed by CR LF, straight from the source
// where the source has the break.
void KeepLine(std::string_view line, std::string_view with_break, ByteOutput& out) {
  if (with_break.size() > line.size()) {
    out.AppendSource(with_break);
  } else {
    out.Append(line);
    out.Append(kUtf8LineBreak);
  }
}

// Each line between `before` and `after`, then CR LF.
void WrapLines(std::string_view text, std::string_view before, std::string_view after, ByteOutput& out) {
  Utf8LineWalker walker(text);
  for (std::string_view line, with_break; walker.Next(line, with_break);) {
    out.Append(before);
    out.Append(line);
    out.Append(after);
    out.Append(kUtf8LineBreak);
  }
}

// ---- letter case on UTF-8

// The code point of the valid sequence of `length` bytes at p.
char32_t CodePointAt(const unsigned char* p, std::size_t length) {
  switch (length) {
    case 1: return p[0];
    case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
      return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
  }
}

// Writes `c` in UTF-8; returns how many bytes it took.
std::size_t PutCodePoint(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Maps the letter case of UTF-8 with LowerChar or UpperChar, the mappings of
// ToLower and ToUpper: ASCII through a table made of it (sixteen bytes at a
// time when the table moves only the 26 letters by 32), other characters
// through their last mappings.
class Utf8CaseMapper {
 public:
  using CharMap = char32_t (*)(char32_t);
  explicit Utf8CaseMapper(CharMap map = LowerChar) : map_(map) {
    const char32_t first = map == UpperChar ? 'a' : 'A';
    shift_from_ = static_cast<char>(first);
    plain_ = true;
    for (char32_t c = 0; c < 128; ++c) {
      ascii_[c] = map(c);
      const bool letter = c >= first && c < first + 26;
      plain_ = plain_ && ascii_[c] == (letter ? (first == 'A' ? c + 32 : c - 32) : c);
    }
  }

  // The mapped text into `lowered` (replaced); true when every character
  // kept its length in bytes.
  bool Map(std::string_view text, std::string& lowered) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // ASCII runs take no more room than they had (and a block of sixteen
    // bytes stored whole); other characters are given room as they come (an
    // ASCII letter could lower to three bytes).
    lowered.resize(n + kSlack);
    std::size_t at = 0;
    bool aligned = true;
    std::size_t i = 0;
    while (i < n) {
      const std::size_t run = plain_ ? MapAsciiRun(p + i, n - i, lowered.data() + at) : 0;
      i += run;
      at += run;
      if (i >= n) break;
      if (at + kSlack + (n - i) > lowered.size()) lowered.resize(at + kSlack + 2 * (n - i));
      const std::size_t length = SequenceLength(p[i]);
      const char32_t c = length == 1 ? ascii_[p[i]] : MapOne(CodePointAt(p + i, length));
      const std::size_t written = PutCodePoint(c, lowered.data() + at);
      aligned = aligned && written == length;
      at += written;
      i += length;
    }
    lowered.resize(at);
    return aligned;
  }

 private:
  // Maps the leading run of ASCII bytes (plain table); returns its length.
  std::size_t MapAsciiRun(const unsigned char* p, std::size_t n, char* out) const {
    const char first = shift_from_;
    const char last = static_cast<char>(first + 25);
    const char delta = first == 'A' ? 32 : -32;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i before_a = _mm_set1_epi8(static_cast<char>(first - 1));
    const __m128i after_z = _mm_set1_epi8(static_cast<char>(last + 1));
    const __m128i shift = _mm_set1_epi8(delta);
    // Every block is stored mapped (a byte from 0x80 up compares as negative
    // and stays as it is); the run ends at the first such byte, and what
    // was stored behind it is written again.
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(v, before_a), _mm_cmplt_epi8(v, after_z));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(v, _mm_and_si128(letter, shift)));
      if (const int high = _mm_movemask_epi8(v); high != 0) {
        return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
      }
    }
#endif
    for (; i < n && p[i] < 0x80; ++i) {
      const auto c = static_cast<char>(p[i]);
      out[i] = static_cast<char>(c >= first && c <= last ? c + delta : c);
    }
    return i;
  }

  char32_t MapOne(char32_t c) {
    Slot& slot = slots_[c % kSlots];
    if (slot.from != c) slot = {c, map_(c)};
    return slot.to;
  }

  static constexpr std::size_t kSlack = 32;
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    char32_t from = 0;  // 0 is ASCII, never asked for: an empty slot
    char32_t to = 0;
  };
  CharMap map_;
  std::array<char32_t, 128> ascii_{};
  char shift_from_ = 'A';
  bool plain_ = true;
  std::array<Slot, kSlots> slots_{};
};

// Whether a line holds the lowered key, lowering the line first.
bool LineHoldsKey(std::string_view line, std::string_view lowered_key, Utf8CaseMapper& lowerer,
                  std::string& scratch) {
  if (lowered_key.empty()) return true;
  lowerer.Map(line, scratch);
  return std::string_view(scratch).find(lowered_key) != std::string_view::npos;
}

// Blocks of the body lowered at once hold this many bytes and more, up to the end of a line.
constexpr std::size_t kLowerBlock = std::size_t{1} << 16;

// The lines of a block (whole lines, each with its CR LF) that don't hold
// the key: the lowered block is searched, and only the lines around an
// occurrence are looked at.
void RemoveLinesWithInBlock(std::string_view block, std::string_view lowered, const ByteFinder& key,
                            ByteOutput& out) {
  std::size_t pos = 0;
  while (pos < block.size()) {
    const std::size_t hit = key.Find(lowered, pos);
    if (hit == std::string_view::npos) {
      out.AppendSource(block.substr(pos));
      return;
    }
    // The key holds no CR and no LF, so the occurrence lies inside one line.
    const std::size_t before = block.substr(pos, hit - pos).rfind(kUtf8LineBreak);
    const std::size_t line_start = before == std::string_view::npos ? pos : pos + before + 2;
    const std::size_t line_end = FindUtf8LineBreak(block, hit);
    out.AppendSource(block.substr(pos, line_start - pos));
    pos = line_end + 2;
  }
}

void RemoveLinesWithLineByLine(std::string_view block, std::string_view key, Utf8CaseMapper& lowerer,
                               std::string& scratch, ByteOutput& out) {
  for (std::size_t pos = 0; pos < block.size();) {
    const std::size_t br = FindUtf8LineBreak(block, pos);
    if (!LineHoldsKey(block.substr(pos, br - pos), key, lowerer, scratch)) {
      out.AppendSource(block.substr(pos, br + 2 - pos));
    }
    pos = br + 2;
  }
}

// ---- odd and even lines

// A place in a UTF-8 text counted as ExtractAlternateLines counts in UTF-16
// units: a byte index, or the low half of the four-byte character there.
struct UnitPlace {
  std::size_t byte = 0;
  bool low_half = false;
};

// The place two units behind the CR at `cr`: behind the character that
// follows it, or between the halves of a four-byte one.
UnitPlace BehindBreak(std::string_view text, std::size_t cr) {
  if (cr + 1 >= text.size()) return {text.size(), false};
  const std::size_t length = SequenceLength(static_cast<unsigned char>(text[cr + 1]));
  if (length == 4) return {cr + 1, true};
  return {std::min(text.size(), cr + 1 + length), false};
}

// Gathers text[from, to) in UTF-16 units as encoding the joined units would:
// a high half left open by one piece pairs with a low half that starts the
// next, else each half alone is written as U+FFFD.
class HalvesJoiner {
 public:
  HalvesJoiner(std::string_view text, ByteOutput& out) : text_(text), out_(out) {}

  void Add(UnitPlace from, UnitPlace to) {
    std::size_t begin = from.byte;
    if (from.low_half) {
      const char32_t c = CodePointAt(Bytes(from.byte), 4);
      const char16_t low = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      if (open_high_ != 0) {
        PutPair(open_high_, low);
        open_high_ = 0;
      } else {
        out_.Append(kReplacement);
      }
      begin += 4;
    } else {
      CloseHigh();
    }
    if (to.low_half) {
      if (to.byte > begin) out_.AppendSource(text_.substr(begin, to.byte - begin));
      const char32_t c = CodePointAt(Bytes(to.byte), 4);
      open_high_ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    } else if (to.byte > begin) {
      out_.AppendSource(text_.substr(begin, to.byte - begin));
    }
  }
  void Finish() { CloseHigh(); }

 private:
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  const unsigned char* Bytes(std::size_t at) const {
    return reinterpret_cast<const unsigned char*>(text_.data()) + at;
  }
  void CloseHigh() {
    if (open_high_ == 0) return;
    out_.Append(kReplacement);
    open_high_ = 0;
  }
  void PutPair(char16_t high, char16_t low) {
    char bytes[4];
    const char32_t c = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    out_.Append(std::string_view(bytes, PutCodePoint(c, bytes)));
  }

  std::string_view text_;
  ByteOutput& out_;
  char16_t open_high_ = 0;
};

// ExtractAlternateLines on UTF-8: each taken line with its CR and the unit
// behind it, which for a four-byte character is its high half.
void AlternateLines(std::string_view text, bool even, ByteOutput& out) {
  const std::size_t n = text.size();
  const auto find_cr = [&](UnitPlace from) {
    // A search from a low half starts on the next character: no CR is inside one.
    const std::size_t start = from.byte + (from.low_half ? 4 : 0);
    return start >= n ? std::string_view::npos : text.find(kCrByte, start);
  };
  HalvesJoiner joined(text, out);
  UnitPlace start{};
  if (even) {
    const std::size_t first_cr = text.find(kCrByte);
    if (first_cr == std::string_view::npos) return;
    start = BehindBreak(text, first_cr);
  }
  while (true) {
    const std::size_t cr = find_cr(start);
    if (cr == std::string_view::npos) {
      if (start.byte < n) joined.Add(start, {n, false});
      break;
    }
    joined.Add(start, BehindBreak(text, cr));
    const std::size_t skipped_end = text.find(kCrByte, cr + 1);
    if (skipped_end == std::string_view::npos) break;
    start = BehindBreak(text, skipped_end);
  }
  joined.Finish();
}

}  // namespace

bool LowerUtf8(std::string_view text, std::string& lowered) {
  Utf8CaseMapper lowerer;
  return lowerer.Map(text, lowered);
}

namespace {

// The text mapped a slice at a time, each slice cut at a character boundary.
void MapCase(std::string_view text, Utf8CaseMapper::CharMap map, ByteOutput& out) {
  constexpr std::size_t kSlice = std::size_t{1} << 16;
  Utf8CaseMapper mapper(map);
  std::string mapped;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = std::min(text.size(), from + kSlice);
    while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
    mapper.Map(text.substr(from, to - from), mapped);
    out.Append(mapped);
    from = to;
  }
}

}  // namespace

bool Utf8Holds(std::string_view text, std::string_view key, bool ignore_case) {
  if (!ignore_case) return ByteFinder(key).Find(text) != std::string_view::npos;
  Utf8CaseMapper lowerer;
  std::string lowered_key;
  lowerer.Map(key, lowered_key);
  const ByteFinder finder(lowered_key);
  // Each block starts on a character and takes in the characters that an
  // occurrence ending in the next block could start with: the block before
  // overlaps it by the lowered key's length in characters of the text.
  const std::size_t overlap = lowered_key.size() * 4;
  std::string lowered;
  for (std::size_t from = 0; from < text.size();) {
    std::size_t to = std::min(text.size(), from + kLowerBlock + overlap);
    while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
    lowerer.Map(text.substr(from, to - from), lowered);
    if (finder.Find(lowered) != std::string_view::npos) return true;
    if (to == text.size()) break;
    from += kLowerBlock;
    while ((static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  }
  return false;
}

bool Utf8Lower(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  MapCase(text, LowerChar, out);
  return true;
}

bool Utf8Upper(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  MapCase(text, UpperChar, out);
  return true;
}

bool Utf8RemoveRepeatedLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  Utf8LineWalker walker(text);
  std::string_view previous;
  for (std::string_view line, with_break; walker.Next(line, with_break); previous = line) {
    if (line == previous) continue;
    KeepLine(line, with_break, out);
  }
  return true;
}

bool Utf8RemoveLinesWith(std::string_view text, std::string_view other, ByteOutput& out) {
  Utf8LineWalker walker(text);
  Utf8CaseMapper lowerer;
  std::string key;
  lowerer.Map(other, key);
  std::string scratch;
  const std::string_view body = walker.Body();
  // A key with a CR or LF could span lines in a block: such a key goes line by line.
  const bool blocks = !key.empty() && key.find_first_of("\r\n") == std::string::npos;
  const ByteFinder finder(key);
  std::string lowered;
  for (std::size_t from = 0; from < body.size();) {
    const std::size_t pair = FindUtf8LineBreak(body, std::min(body.size(), from + kLowerBlock) - 2);
    const std::size_t to = pair + 2;
    const std::string_view block = body.substr(from, to - from);
    if (blocks && lowerer.Map(block, lowered)) {
      RemoveLinesWithInBlock(block, lowered, finder, out);
    } else {
      RemoveLinesWithLineByLine(block, key, lowerer, scratch, out);
    }
    from = to;
  }
  // The lines behind the body: the rest of the text, then empty lines.
  const std::string_view rest = text.substr(body.size());
  for (std::int64_t k = 0; k < walker.LinesAfterBody(); ++k) {
    const std::string_view line = k == 0 ? rest : std::string_view();
    if (LineHoldsKey(line, key, lowerer, scratch)) continue;
    out.Append(line);
    out.Append(kUtf8LineBreak);
  }
  return true;
}

namespace {

// The pieces of a block (ending with CR LF, or at the end of the text) that
// hold the key, each once and followed by CR LF: the lowered block is
// searched, and only the pieces around an occurrence are looked at.
void CollectLinesWithInBlock(std::string_view block, std::string_view lowered, const ByteFinder& key,
                             ByteOutput& out) {
  std::size_t pos = 0;
  while (pos < block.size()) {
    const std::size_t hit = key.Find(lowered, pos);
    if (hit == std::string_view::npos) return;
    const std::size_t before = block.substr(pos, hit - pos).rfind(kUtf8LineBreak);
    const std::size_t line_start = before == std::string_view::npos ? pos : pos + before + 2;
    const std::size_t line_end = FindUtf8LineBreak(block, hit);
    if (line_end == std::string_view::npos) {
      out.Append(block.substr(line_start));
      out.Append(kUtf8LineBreak);
      return;
    }
    out.AppendSource(block.substr(line_start, line_end + 2 - line_start));
    pos = line_end + 2;
  }
}

void CollectLinesWithLineByLine(std::string_view block, std::string_view key, Utf8CaseMapper& lowerer,
                                std::string& scratch, ByteOutput& out) {
  for (std::size_t pos = 0; pos < block.size();) {
    const std::size_t br = FindUtf8LineBreak(block, pos);
    const std::size_t end = br == std::string_view::npos ? block.size() : br;
    const std::string_view line = block.substr(pos, end - pos);
    if (LineHoldsKey(line, key, lowerer, scratch)) {
      if (br == std::string_view::npos) {
        out.Append(line);
        out.Append(kUtf8LineBreak);
      } else {
        out.AppendSource(block.substr(pos, br + 2 - pos));
      }
    }
    pos = end + 2;
  }
}

// Calls `take` for each piece of the text between CR LF pairs, with whether
// a pair follows it.
template <typename Take>
void ForEachPiece(std::string_view text, Take take) {
  std::size_t start = 0;
  for (std::size_t br; (br = FindUtf8LineBreak(text, start)) != std::string_view::npos; start = br + 2) {
    take(text.substr(start, br - start), true);
  }
  take(text.substr(start), false);
}

}  // namespace

bool Utf8CollectLinesWith(std::string_view text, std::string_view other, ByteOutput& out) {
  if (other.empty()) return true;  // the empty key takes nothing
  Utf8CaseMapper lowerer;
  std::string key;
  lowerer.Map(other, key);
  if (key.find_first_of("\r\n") != std::string::npos) return false;
  const ByteFinder finder(key);
  std::string lowered;
  std::string scratch;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t pair = FindUtf8LineBreak(text, std::min(text.size(), from + kLowerBlock) - 1);
    const std::size_t to = pair == std::string_view::npos ? text.size() : pair + 2;
    const std::string_view block = text.substr(from, to - from);
    if (lowerer.Map(block, lowered)) {
      CollectLinesWithInBlock(block, lowered, finder, out);
    } else {
      CollectLinesWithLineByLine(block, key, lowerer, scratch, out);
    }
    from = to;
  }
  return true;
}

bool Utf8JoinLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  Utf8LineWalker walker(text);
  for (std::string_view line, with_break; walker.Next(line, with_break);) out.AppendSource(line);
  return true;
}

bool Utf8InsertEmptyLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  ForEachPiece(text, [&](std::string_view piece, bool paired) {
    out.AppendSource(std::string_view(piece.data(), piece.size() + (paired ? 2 : 0)));
    if (paired) out.Append(kUtf8LineBreak);
  });
  return true;
}

bool Utf8RemoveRightSpaces(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  ForEachPiece(text, [&](std::string_view piece, bool paired) {
    const std::size_t keep = piece.find_last_not_of(' ');
    const std::size_t kept = keep == std::string_view::npos ? 0 : keep + 1;
    if (paired && kept == piece.size()) {
      out.AppendSource(std::string_view(piece.data(), piece.size() + 2));
      return;
    }
    out.AppendSource(piece.substr(0, kept));
    if (paired) out.Append(kUtf8LineBreak);
  });
  return true;
}

bool Utf8RemoveLeftSpaces(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  const auto strip = [](std::string_view s, char c) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == c) ++i;
    return s.substr(i);
  };
  ForEachPiece(text, [&](std::string_view piece, bool paired) {
    // Leading TABs, then leading blanks, then leading TABs again.
    const std::string_view clean = strip(strip(strip(piece, '\t'), ' '), '\t');
    if (paired) {
      out.AppendSource(std::string_view(clean.data(), clean.size() + 2));
    } else {
      out.Append(clean);
      out.Append(kUtf8LineBreak);
    }
  });
  return true;
}

bool Utf8PrefixLines(std::string_view text, std::string_view other, ByteOutput& out) {
  WrapLines(text, other, {}, out);
  return true;
}

bool Utf8SuffixLines(std::string_view text, std::string_view other, ByteOutput& out) {
  WrapLines(text, {}, other, out);
  return true;
}

bool Utf8NumberLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  Utf8LineWalker walker(text);
  // " 129 " kept and counted up in place: the digits end at kLast, a blank
  // in front of the first and one behind the last.
  char head[24];
  constexpr std::size_t kLast = sizeof head - 2;
  std::memset(head, '0', sizeof head);
  head[kLast + 1] = ' ';
  head[kLast - 1] = ' ';
  std::size_t first_digit = kLast;  // the number is 0 before the first line
  for (std::string_view line, with_break; walker.Next(line, with_break);) {
    std::size_t digit = kLast;
    while (head[digit] == '9') head[digit--] = '0';
    if (digit < first_digit) {
      head[digit] = '1';
      first_digit = digit;
      head[digit - 1] = ' ';
    } else {
      ++head[digit];
    }
    out.Append(std::string_view(head + first_digit - 1, sizeof head - first_digit + 1));
    if (with_break.size() > line.size()) {
      out.Append(with_break);
    } else {
      out.Append(line);
      out.Append(kUtf8LineBreak);
    }
  }
  return true;
}

bool Utf8RemoveEmptyLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  // Every CR LF CR LF, found from the left and never overlapping, made one CR LF.
  std::size_t from = 0;
  for (std::size_t i = FindUtf8LineBreak(text, 0); i != std::string_view::npos;) {
    if (i + 4 <= text.size() && text[i + 2] == kCrByte && text[i + 3] == kLfByte) {
      out.AppendSource(text.substr(from, i + 2 - from));
      from = i + 4;
      i = FindUtf8LineBreak(text, from);
    } else {
      i = FindUtf8LineBreak(text, i + 2);
    }
  }
  out.AppendSource(text.substr(from));
  return true;
}

bool Utf8InterleaveLines(std::string_view text, std::string_view other, ByteOutput& out) {
  Utf8LineWalker a(text);
  Utf8LineWalker b(other);
  std::string_view line, with_break;
  bool a_left = true;
  bool b_left = true;
  while (a_left || b_left) {
    if (a_left && (a_left = a.Next(line, with_break))) KeepLine(line, with_break, out);
    if (b_left && (b_left = b.Next(line, with_break))) KeepLine(line, with_break, out);
  }
  return true;
}

bool Utf8OddLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  AlternateLines(text, false, out);
  return true;
}

bool Utf8EvenLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  AlternateLines(text, true, out);
  return true;
}

bool Utf8SeparatorsToLines(std::string_view text, std::string_view /*other*/, ByteOutput& out) {
  constexpr std::string_view kSeparators = "separators";
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(kSeparators, start)) != std::string_view::npos;
       start = at + kSeparators.size()) {
    out.AppendSource(text.substr(start, at - start));
    out.Append(kUtf8LineBreak);
  }
  out.AppendSource(text.substr(start));
  return true;
}

}  // namespace molvek
