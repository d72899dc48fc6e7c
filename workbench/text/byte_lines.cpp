#include "workbench/text/byte_lines.h"

#include "workbench/text/letter_case.h"
#include "workbench/text/utf8_search.h"

#include <algorithm>
#include <array>
#include <cstring>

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
  const std::size_t first = Utf8LeadLength(static_cast<unsigned char>(tail[0]));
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
  pairs_ = counts.pairs;
  count_ = counts.pairs + lines_after_;
}

bool Utf8LineWalker::Next(std::string_view& line, std::string_view& with_break) {
  if (pos_ < body_end_) {
    const std::size_t br = FindUtf8LineBreak(text_, pos_);  // the body ends with a pair
    line = text_.substr(pos_, br - pos_);
    with_break = text_.substr(pos_, br + 2 - pos_);
    pos_ = br + 2;
    ++given_pairs_;
    return true;
  }
  if (given_after_ >= lines_after_) return false;
  line = given_after_ == 0 ? text_.substr(body_end_) : std::string_view();
  with_break = line;
  ++given_after_;
  return true;
}

std::int64_t Utf8LineWalker::Remaining() const { return (pairs_ - given_pairs_) + (lines_after_ - given_after_); }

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
  const std::size_t length = Utf8LeadLength(static_cast<unsigned char>(text[cr + 1]));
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
      const char32_t c = Utf8CodePoint(Bytes(from.byte), 4);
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
      const char32_t c = Utf8CodePoint(Bytes(to.byte), 4);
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
    unsigned char bytes[4];
    const char32_t c = 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
    const unsigned char* end = PutUtf8(c, bytes);
    out_.Append(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes)));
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
