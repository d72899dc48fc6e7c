#include "workbench/pane/stored_form.h"

#include "unicode/utf8.h"
#include "workbench/text/parallel_sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace molvek {
namespace {

// The loops over a block of this many units or bytes are written so that the
// compiler turns them into vector code: they read straight from the source,
// write into a local array, and copy that out after. A block that holds
// anything else goes one character at a time.
constexpr std::size_t kBlock = 32;

constexpr char16_t kReplacement = kReplacementCharacter;

bool IsStoredCR(unsigned char b) { return b == 0x0D || b == kStoredLoneCR; }

// Whether the byte b, after the byte prev, is a soft break: nothing at all.
bool IsSoftBreak(unsigned char prev, unsigned char b) { return b == kSoftBreak && prev != 0x0D; }

// The byte taken to stand before stored bytes that start after a CR (0x0D) or not.
unsigned char ByteBefore(bool after_cr) { return after_cr ? 0x0D : 0; }
bool IsStoredLF(unsigned char b) { return b == 0x0A || b == kStoredLoneLF; }

// True when each byte of the block is one unit by itself: ASCII or a stored
// lone CR / LF, and no soft break. Reads p[-1] too, which the block's first
// byte follows: a block at the very start of the bytes goes byte by byte.
// Adding 2 sends 0xFE and 0xFF below 2 and keeps ASCII below 0x82, so one
// maximum tells.
bool SingleByteBlock(const unsigned char* p) {
  const unsigned char* prev = p - 1;
  unsigned char highest = 0;
  unsigned char soft = 0;
  for (std::size_t j = 0; j < kBlock; ++j) {
    const auto shifted = static_cast<unsigned char>(p[j] + 2);
    highest = shifted > highest ? shifted : highest;
    soft |= (p[j] == kSoftBreak) & (prev[j] != 0x0D);
  }
  return (highest < 0x82) & (soft == 0);
}

bool AsciiBlock(const char16_t* t) {
  char16_t bits = 0;
  for (std::size_t j = 0; j < kBlock; ++j) bits |= t[j];
  return bits < 0x80;
}

// Decodes a block for which SingleByteBlock holds; returns the end of what it wrote.
char16_t* DecodeSingleByteBlock(const unsigned char* p, char16_t* o) {
  char16_t units[kBlock];
  for (std::size_t j = 0; j < kBlock; ++j) {
    const unsigned char b = p[j];
    units[j] = b < 0x80 ? b : b == kStoredLoneCR ? kCR : kLF;
  }
  std::memcpy(o, units, sizeof units);
  return o + kBlock;
}

// The unit of a byte that is one unit by itself.
char16_t SingleByteUnit(unsigned char b) {
  return b < 0x80 ? b : b == kStoredLoneCR ? kCR : b == kStoredLoneLF ? kLF : kReplacement;
}

// Length of the well-formed character that starts at p (n bytes left), or 0
// when none does: the editor then steps over that one byte. Noncharacters
// count as malformed, as the editor counts them.
std::size_t CharacterLength(const unsigned char* p, std::size_t n) {
  const std::size_t length = Utf8SequenceLength(p, n);
  return length >= 3 && IsNoncharacter(Utf8CodePoint(p, length)) ? 0 : length;
}

// The stored byte of an ASCII unit, given the units around it (0 at an edge).
unsigned char StoredAscii(char16_t prev, char16_t u, char16_t next) {
  const bool lone_cr = u == kCR && next != kLF;
  const bool lone_lf = u == kLF && prev != kCR;
  return lone_cr ? kStoredLoneCR : lone_lf ? kStoredLoneLF : static_cast<unsigned char>(u);
}

// Stores the unit (or surrogate pair) at t[i], i < to; returns the next index.
std::size_t StoreOne(const char16_t* t, std::size_t n, std::size_t i, std::size_t to, unsigned char*& o) {
  const char16_t u = t[i];
  if (u >= 0x80) return PutUtf8Of(t, i, to, o, Noncharacters::kReplace);
  *o++ = StoredAscii(i > 0 ? t[i - 1] : 0, u, i + 1 < n ? t[i + 1] : 0);
  return i + 1;
}

// Decodes the character at p[i] (nothing for a soft break); returns the next index.
std::size_t DecodeOne(const unsigned char* p, std::size_t n, std::size_t i, unsigned char before, char16_t*& o) {
  if (p[i] == kSoftBreak && (i > 0 ? p[i - 1] : before) != 0x0D) return i + 1;
  const std::size_t length = CharacterLength(p + i, n - i);
  if (length <= 1) {
    *o++ = SingleByteUnit(p[i]);
    return i + 1;
  }
  o = PutUtf16(Utf8CodePoint(p + i, length), o);
  return i + length;
}

}  // namespace

std::size_t StoredSize(TextView text) { return Utf8Length(text, Noncharacters::kReplace); }

void AppendStored(TextView text, std::size_t from, std::size_t to, std::string& out) {
  to = std::min(to, text.size());
  if (from >= to) return;
  const std::size_t start = out.size();
  out.resize(start + StoredSize(text.substr(from, to - from)));
  unsigned char* o = reinterpret_cast<unsigned char*>(out.data()) + start;
  const char16_t* t = text.data();
  const std::size_t n = text.size();
  std::size_t i = from;
  while (i < to) {
    // A block of ASCII units, with both neighbours inside the text.
    if (i > 0 && i + kBlock < n && i + kBlock <= to && AsciiBlock(t + i)) {
      unsigned char stored[kBlock];
      for (std::size_t j = 0; j < kBlock; ++j) stored[j] = StoredAscii(t[i + j - 1], t[i + j], t[i + j + 1]);
      std::memcpy(o, stored, kBlock);
      o += kBlock;
      i += kBlock;
      continue;
    }
    for (const std::size_t stop = std::min(to, i + kBlock); i < stop;) i = StoreOne(t, n, i, to, o);
  }
}

namespace {

// Whether the character of valid UTF-8 that starts at p[i] is a noncharacter.
bool NoncharacterAt(const unsigned char* p, std::size_t n, std::size_t i) {
  auto at = [&](std::size_t k) -> unsigned { return i + k < n ? p[i + k] : 0u; };
  if (p[i] == 0xEF) return (at(1) == 0xBF && at(2) >= 0xBE) || (at(1) == 0xB7 && at(2) >= 0x90 && at(2) <= 0xAF);
  return p[i] >= 0xF0 && (at(1) & 0x0F) == 0x0F && at(2) == 0xBF && at(3) >= 0xBE;
}

bool HoldsNoncharacter(const unsigned char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; i += kBlock) {
    const std::size_t end = std::min(n, i + kBlock);
    unsigned char highest = 0;
    for (std::size_t j = i; j < end; ++j) highest = p[j] > highest ? p[j] : highest;
    if (highest < 0xEF) continue;  // no lead byte of a noncharacter here
    for (std::size_t j = i; j < end; ++j) {
      if (p[j] >= 0xEF && NoncharacterAt(p, n, j)) return true;
    }
  }
  return false;
}

unsigned char StoredByte(unsigned char prev, unsigned char b, unsigned char next) {
  const bool lone_cr = b == 0x0D && next != 0x0A;
  const bool lone_lf = b == 0x0A && prev != 0x0D;
  return lone_cr ? kStoredLoneCR : lone_lf ? kStoredLoneLF : b;
}

// StoredByte over the bytes [from, to) in place, given the bytes on either
// side as they were before anything was written.
void StoreRangeInPlace(unsigned char* p, std::size_t from, std::size_t to, unsigned char prev,
                       unsigned char next) {
  // Each block is read with its two neighbours as they were before the
  // block before it was written back.
  std::size_t i = from;
  for (; i + kBlock < to; i += kBlock) {
    unsigned char in[kBlock + 2];
    in[0] = prev;
    std::memcpy(in + 1, p + i, kBlock + 1);
    unsigned char out[kBlock];
    for (std::size_t j = 0; j < kBlock; ++j) out[j] = StoredByte(in[j], in[j + 1], in[j + 2]);
    prev = in[kBlock];
    std::memcpy(p + i, out, kBlock);
  }
  for (; i < to; ++i) {
    const unsigned char b = p[i];
    p[i] = StoredByte(prev, b, i + 1 < to ? p[i + 1] : next);
    prev = b;
  }
}

// Bytes up to this many go on one thread; past it, in parts of their own.
constexpr std::size_t kBytesOnOneThread = std::size_t{1} << 22;

}  // namespace

bool StoreUtf8InPlace(std::string& bytes) {
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const std::size_t parts =
      n <= kBytesOnOneThread ? 1 : std::min<std::size_t>({UsableCores(), 8, n / kBytesOnOneThread});
  // Each part starts on a character, so that a noncharacter lies in one;
  // its neighbours are read before any part is written.
  std::vector<std::size_t> bounds{0};
  for (std::size_t k = 1; k < parts; ++k)
    bounds.push_back(std::max(bounds.back(), StoredPieceEnd(bytes, 0, n / parts * k)));
  bounds.push_back(n);
  std::vector<unsigned char> before(parts, 0);
  std::vector<unsigned char> after(parts, 0);
  for (std::size_t k = 0; k < parts; ++k) {
    if (bounds[k] > 0) before[k] = p[bounds[k] - 1];
    if (bounds[k + 1] < n) after[k] = p[bounds[k + 1]];
  }
  std::vector<char> noncharacter(parts, 0);
  RunTasks(parts,
           [&](std::size_t k) { noncharacter[k] = HoldsNoncharacter(p + bounds[k], bounds[k + 1] - bounds[k]); });
  if (std::find(noncharacter.begin(), noncharacter.end(), 1) != noncharacter.end()) return false;
  RunTasks(parts, [&](std::size_t k) { StoreRangeInPlace(p, bounds[k], bounds[k + 1], before[k], after[k]); });
  return true;
}

void StoredBreaksToBytesInPlace(std::string& bytes) {
  for (char& b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    b = u == kStoredLoneCR ? '\r' : u == kStoredLoneLF ? '\n' : b;
  }
}

std::string ToStored(TextView text) {
  std::string out;
  AppendStored(text, 0, text.size(), out);
  return out;
}

std::size_t PieceEnd(TextView text, std::size_t from, std::size_t max_units) {
  std::size_t end = std::min(text.size(), from + std::max<std::size_t>(max_units, 1));
  if (SplitsSurrogatePair(text, end)) ++end;
  if (end < text.size() && text[end - 1] == kCR && text[end] == kLF) ++end;
  return end;
}

std::size_t StoredPieceEnd(std::string_view bytes, std::size_t from, std::size_t max_bytes) {
  std::size_t to = std::min(bytes.size(), from + max_bytes);
  while (to < bytes.size() && (static_cast<unsigned char>(bytes[to]) & 0xC0) == 0x80) ++to;
  return to;
}

StoredCounts CountStored(std::string_view bytes, bool after_cr) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const unsigned char before = ByteBefore(after_cr);
  StoredCounts counts;
  std::size_t i = 0;
  while (i < n) {
    if (i > 0 && i + kBlock <= n && SingleByteBlock(p + i)) {
      unsigned crs = 0;
      for (std::size_t j = 0; j < kBlock; ++j) crs += (p[i + j] == 0x0D) + (p[i + j] == kStoredLoneCR);
      counts.crs += crs;
      counts.units += kBlock;
      i += kBlock;
      continue;
    }
    for (const std::size_t stop = std::min(n, i + kBlock); i < stop;) {
      const unsigned char b = p[i];
      if (b < 0x80) {  // ASCII: one unit, or none for a soft break
        counts.crs += b == 0x0D;
        counts.units += b != kSoftBreak || (i > 0 ? p[i - 1] : before) == 0x0D;
        ++i;
        continue;
      }
      const std::size_t length = CharacterLength(p + i, n - i);
      counts.crs += IsStoredCR(p[i]);
      counts.units += length == 4 ? 2 : 1;
      i += length > 0 ? length : 1;
    }
  }
  return counts;
}

std::size_t DecodeStored(std::string_view bytes, char16_t* out, bool after_cr) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const unsigned char before = ByteBefore(after_cr);
  char16_t* o = out;
  std::size_t i = 0;
  while (i < n) {
    if (i > 0 && i + kBlock <= n && SingleByteBlock(p + i)) {
      o = DecodeSingleByteBlock(p + i, o);
      i += kBlock;
      continue;
    }
    for (const std::size_t stop = std::min(n, i + kBlock); i < stop;) {
      const unsigned char b = p[i];
      if (b < 0x80) {  // ASCII: itself, or nothing for a soft break
        *o = b;
        o += b != kSoftBreak || (i > 0 ? p[i - 1] : before) == 0x0D;
        ++i;
        continue;
      }
      i = DecodeOne(p, n, i, before, o);
    }
  }
  return static_cast<std::size_t>(o - out);
}

Text FromStored(std::string_view bytes, bool after_cr) {
  Text text(static_cast<std::size_t>(CountStored(bytes, after_cr).units), u'\0');
  DecodeStored(bytes, text.data(), after_cr);
  return text;
}

StoredPlace StoredPlaceOfUnits(std::string_view bytes, std::int64_t units, bool after_cr) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const unsigned char before = ByteBefore(after_cr);
  std::size_t i = 0;
  std::int64_t counted = 0;
  while (i < n && counted < units) {
    const unsigned char prev = i > 0 ? p[i - 1] : before;
    if (i > 0 && i + kBlock <= n && units - counted >= static_cast<std::int64_t>(kBlock) &&
        SingleByteBlock(p + i)) {
      i += kBlock;
      counted += kBlock;
      continue;
    }
    if (IsSoftBreak(prev, p[i])) {
      ++i;
      continue;
    }
    const std::size_t length = CharacterLength(p + i, n - i);
    const int width = length == 4 ? 2 : 1;
    if (counted + width > units) {  // inside a surrogate pair: the place before it, and before a soft break
      if (i > 0 && IsSoftBreak(i > 1 ? p[i - 2] : before, p[i - 1])) --i;
      break;
    }
    counted += width;
    i += length > 0 ? length : 1;
  }
  return {i, counted};
}

std::size_t StoredOffsetOfUnits(std::string_view bytes, std::int64_t units, bool after_cr) {
  return StoredPlaceOfUnits(bytes, units, after_cr).offset;
}

StoredPlace DecodeStoredUnits(std::string_view bytes, std::int64_t units, char16_t* out, bool after_cr) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const unsigned char before = ByteBefore(after_cr);
  const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(units, 0));
  char16_t* o = out;
  std::size_t i = 0;
  while (i < n && static_cast<std::size_t>(o - out) < wanted) {
    const unsigned char prev = i > 0 ? p[i - 1] : before;
    if (i > 0 && i + kBlock <= n && static_cast<std::size_t>(o - out) + kBlock <= wanted &&
        SingleByteBlock(p + i)) {
      o = DecodeSingleByteBlock(p + i, o);
      i += kBlock;
      continue;
    }
    if (p[i] < 0x80 && !IsSoftBreak(prev, p[i])) {
      *o++ = p[i++];
      continue;
    }
    i = DecodeOne(p, n, i, before, o);
  }
  return {i, static_cast<std::int64_t>(o - out)};
}

StoredPieces::StoredPieces(std::string_view bytes, std::int64_t units, StoredPlace near)
    : bytes_(bytes), units_(units), places_{near} {}

StoredPlace StoredPieces::PlaceAtOrBefore(std::int64_t units) const {
  // The last known boundary at or before `units`, then a walk from there.
  auto known = std::upper_bound(places_.begin(), places_.end(), units,
                                [](std::int64_t u, const StoredPlace& place) { return u < place.units; });
  const StoredPlace from = known == places_.begin() ? StoredPlace{} : *std::prev(known);
  const StoredPlace step =
      StoredPlaceOfUnits(bytes_.substr(from.offset), units - from.units, AfterCr(from.offset));
  return {from.offset + step.offset, from.units + step.units};
}

bool StoredPieces::AfterCr(std::size_t offset) const { return offset > 0 && bytes_[offset - 1] == '\r'; }

TextPiece StoredPieces::Read(std::int64_t from, std::int64_t to) {
  // Boundaries are kept every this many units of the last piece, so that the
  // next read, which starts a little before the last one ended, walks little.
  constexpr std::int64_t kPlaceEvery = 4096;
  from = std::clamp<std::int64_t>(from, 0, units_);
  to = std::clamp<std::int64_t>(to, from, units_);
  const StoredPlace start = PlaceAtOrBefore(from);
  const auto room = static_cast<std::size_t>(to - start.units + 1);
  if (room > capacity_) {
    buffer_ = std::make_unique<char16_t[]>(room);
    capacity_ = room;
  }
  places_.assign(1, start);
  StoredPlace at = start;
  while (at.units < to && at.offset < bytes_.size()) {
    const StoredPlace step = DecodeStoredUnits(bytes_.substr(at.offset), std::min(kPlaceEvery, to - at.units),
                                               buffer_.get() + (at.units - start.units), AfterCr(at.offset));
    if (step.offset == 0) break;
    at = {at.offset + step.offset, at.units + step.units};
    places_.push_back(at);
  }
  return {start.units, TextView(buffer_.get(), static_cast<std::size_t>(at.units - start.units))};
}

std::vector<StoredFix> StoredFixes(std::string_view bytes, std::size_t from, std::size_t to,
                                   std::span<const std::size_t> soft_breaks) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  to = std::min(to, n);
  // The soft breaks are neither CR nor LF, and stay as they are.
  auto soft = [&](std::size_t i) { return std::binary_search(soft_breaks.begin(), soft_breaks.end(), i); };
  auto cr_at = [&](std::size_t i) { return IsStoredCR(p[i]); };
  auto lf_at = [&](std::size_t i) { return IsStoredLF(p[i]) && (soft_breaks.empty() || !soft(i)); };
  auto wanted = [&](std::size_t i) -> unsigned char {
    const unsigned char b = p[i];
    if (cr_at(i)) return i + 1 < n && lf_at(i + 1) ? 0x0D : kStoredLoneCR;
    if (lf_at(i)) return i > 0 && cr_at(i - 1) ? 0x0A : kStoredLoneLF;
    return b;
  };
  // Whether a soft break lies in [first, last].
  auto soft_within = [&](std::size_t first, std::size_t last) {
    const auto at = std::lower_bound(soft_breaks.begin(), soft_breaks.end(), first);
    return at != soft_breaks.end() && *at <= last;
  };
  std::vector<StoredFix> fixes;
  std::size_t i = from;
  while (i < to) {
    // Most blocks are right already: find that out without a branch per byte.
    if (i > 0 && i + kBlock < n && i + kBlock <= to && (soft_breaks.empty() || !soft_within(i - 1, i + kBlock))) {
      unsigned char wrong = 0;
      for (std::size_t j = i; j < i + kBlock; ++j) {
        const unsigned char b = p[j];
        const bool cr = (b == 0x0D) | (b == kStoredLoneCR);
        const bool lf = (b == 0x0A) | (b == kStoredLoneLF);
        const bool next_lf = (p[j + 1] == 0x0A) | (p[j + 1] == kStoredLoneLF);
        const bool prev_cr = (p[j - 1] == 0x0D) | (p[j - 1] == kStoredLoneCR);
        const unsigned char want = cr   ? (next_lf ? 0x0D : kStoredLoneCR)
                                   : lf ? (prev_cr ? 0x0A : kStoredLoneLF)
                                        : b;
        wrong |= want != b;
      }
      if (wrong == 0) {
        i += kBlock;
        continue;
      }
    }
    for (const std::size_t stop = std::min(to, i + kBlock); i < stop; ++i) {
      const unsigned char want = wanted(i);
      if (want != p[i]) fixes.push_back({i, static_cast<char>(want)});
    }
  }
  return fixes;
}

// Looks back from the farthest point a row may reach, which finds the last
// line break before it in a few units.
bool MayHaveLongRow(TextView text, std::size_t threshold) {
  const std::size_t reach = std::max<std::size_t>(threshold / 3, 1);
  std::size_t start = 0;
  while (text.size() - start > reach) {
    std::size_t i = start + reach;
    while (i > start && !(text[i] == kLF && text[i - 1] == kCR)) --i;
    if (i == start) return true;
    start = i + 1;
  }
  return false;
}

bool HasRowLongerThan(std::string_view stored, std::size_t limit) {
  const char* p = stored.data();
  const std::size_t n = stored.size();
  std::size_t start = 0;  // of the row being looked at
  while (n - start > limit) {
    // The last row end in reach: looking back from it finds it in a few bytes.
    const void* end = memrchr(p + start, '\n', limit + 1);
    if (end == nullptr) return true;
    start = static_cast<std::size_t>(static_cast<const char*>(end) - p) + 1;
  }
  return false;
}

namespace {

bool IsStoredBreakByte(unsigned char b) {
  return b == 0x0D || b == 0x0A || b == kStoredLoneCR || b == kStoredLoneLF;
}

// Whether a soft break may go before p[at], 0 < at < n: between two
// characters, neither of them a line break, a lone CR or a lone LF.
bool SoftBreakFits(const unsigned char* p, std::size_t at) {
  return (p[at] & 0xC0) != 0x80 && !IsStoredBreakByte(p[at]) && !IsStoredBreakByte(p[at - 1]);
}

}  // namespace

std::string WithSoftBreaks(std::string_view stored, SoftRows rows, std::vector<std::int64_t>* soft_breaks) {
  std::string out;
  if (!HasRowLongerThan(stored, rows.threshold)) {
    out.assign(stored);
    return out;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(stored.data());
  const std::size_t n = stored.size();
  out.reserve(n + n / std::max<std::size_t>(rows.row, 1) + 1);
  std::size_t row_start = 0;
  while (row_start < n) {
    const void* found = std::memchr(p + row_start, '\n', n - row_start);
    const std::size_t row_end =
        found == nullptr ? n : static_cast<std::size_t>(static_cast<const unsigned char*>(found) - p) + 1;
    std::size_t from = row_start;
    if (row_end - row_start - (found != nullptr ? 1 : 0) > rows.threshold) {
      // Cut every `row` bytes, a little later where a cut doesn't fit.
      for (std::size_t at = from + rows.row; at + rows.row / 2 < row_end; at = from + rows.row) {
        while (at + 1 < row_end && !SoftBreakFits(p, at)) ++at;
        if (at + 1 >= row_end) break;
        out.append(stored.substr(from, at - from));
        if (soft_breaks != nullptr) soft_breaks->push_back(static_cast<std::int64_t>(out.size()));
        out.push_back(static_cast<char>(kSoftBreak));
        from = at;
      }
    }
    out.append(stored.substr(from, row_end - from));
    row_start = row_end;
  }
  return out;
}

void TakeOutSoftBreaks(std::string& stored) {
  char* p = stored.data();
  const std::size_t n = stored.size();
  std::size_t write = 0;
  for (std::size_t read = 0; read < n;) {
    const void* found = std::memchr(p + read, '\n', n - read);
    const std::size_t end = found == nullptr ? n : static_cast<std::size_t>(static_cast<const char*>(found) - p);
    if (write != read) std::memmove(p + write, p + read, end - read);
    write += end - read;
    read = end;
    if (read == n) break;
    // A 0x0A after a 0x0D is the LF of a line break; any other is a soft break.
    if (write > 0 && p[write - 1] == '\r') p[write++] = '\n';
    ++read;
  }
  stored.resize(write);
}

}  // namespace molvek
