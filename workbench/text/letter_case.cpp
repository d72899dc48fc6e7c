#include "workbench/text/letter_case.h"

#include "workbench/text/utf16.h"

#include <algorithm>
#include <array>
#include <cwctype>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

using CharMap = std::wint_t (*)(std::wint_t);

// Maps a code point; one that a 16-bit wchar_t can't hold stays as it is.
char32_t MapChar(char32_t c, CharMap map) {
  if constexpr (sizeof(wchar_t) < 4) {
    if (c > 0xFFFF) return c;
  }
  // As char32_t: wint_t is 16 bits on Windows.
  const auto mapped = static_cast<char32_t>(map(static_cast<std::wint_t>(c)));
  if (!IsScalarValue(mapped)) return c;
  // Keep the length in UTF-16 units.
  if ((c > 0xFFFF) != (mapped > 0xFFFF)) return c;
  return mapped;
}

// The A..Z (or a..z) of a table that maps ASCII as plain ASCII does, moving
// only those 26 letters, by 32, to the other case; 0 for any other table.
char16_t PlainAsciiShiftStart(const std::array<char16_t, 128>& ascii) {
  for (const char16_t first : {u'A', u'a'}) {
    const char16_t other = first == u'A' ? u'a' : u'A';
    bool plain = true;
    for (char16_t c = 0; c < 128 && plain; ++c) {
      const bool letter = c >= first && c < first + 26;
      plain = ascii[c] == (letter ? char16_t(c - first + other) : c);
    }
    if (plain) return first;
  }
  return 0;
}

#if defined(__SSE2__)
// Writes the eight units at `from` to `to`, the ASCII letters moved to the
// other case (a plain table only); returns a bit for each unit at or above
// 128, which is written as it is.
unsigned ShiftAsciiBlock(const char16_t* from, char16_t* to, char16_t first) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i non_ascii = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
  const unsigned ascii_bytes =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(non_ascii, _mm_setzero_si128())));
  // Signed comparisons: a unit at or above 0x8000 is below `first` and left alone.
  const __m128i in_range = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(static_cast<short>(first - 1))),
                                         _mm_cmplt_epi16(v, _mm_set1_epi16(static_cast<short>(first + 26))));
  const short delta = first == u'A' ? 32 : -32;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                   _mm_add_epi16(v, _mm_and_si128(in_range, _mm_set1_epi16(delta))));
  return ~ascii_bytes & 0x5555u;  // one bit per unit: the low bit of its two bytes
}
#endif

// The last mappings of characters outside ASCII, a few slots picked by the
// low bits: a text in one language repeats a handful of accented letters,
// and the C library's mapping costs more than the rest of the work.
class RecentMappings {
 public:
  explicit RecentMappings(CharMap map) : map_(map) {}

  char16_t Map(char16_t c) {
    Slot& slot = slots_[c % kSlots];
    if (slot.from != c) slot = {c, static_cast<char16_t>(MapChar(c, map_))};
    return slot.to;
  }
  [[nodiscard]] char32_t MapPair(char32_t c) const { return MapChar(c, map_); }

 private:
  static constexpr std::size_t kSlots = 32;
  struct Slot {
    char16_t from = 0;  // 0 (ASCII) is never asked for: an empty slot
    char16_t to = 0;
  };
  CharMap map_;
  std::array<Slot, kSlots> slots_{};
};

// Maps the character at from[i] that is not ASCII into to[i]; returns how
// many units it took.
std::size_t MapNonAscii(const char16_t* from, char16_t* to, std::size_t i, std::size_t n,
                        RecentMappings& mappings) {
  const char16_t c = from[i];
  if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(from[i + 1])) {
    const char32_t m = mappings.MapPair(CodePoint(c, from[i + 1]));
    to[i] = HighSurrogate(m);
    to[i + 1] = LowSurrogate(m);
    return 2;
  }
  to[i] = IsSurrogate(c) ? c : mappings.Map(c);
  return 1;
}

// Maps the n units at `from` into `to`, which may be `from` itself.
void MapInto(const char16_t* from, char16_t* to, std::size_t n, CharMap map) {
  std::array<char16_t, 128> ascii{};
  for (char16_t c = 0; c < 128; ++c) {
    const char32_t m = MapChar(c, map);
    ascii[c] = m > 0xFFFF ? c : static_cast<char16_t>(m);
  }
  [[maybe_unused]] const char16_t shift_start = PlainAsciiShiftStart(ascii);
  RecentMappings mappings(map);
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight units at a time when the table is plain: the ASCII letters in the
  // vector, the other characters one by one.
  while (shift_start != 0 && i + 8 <= n) {
    unsigned others = ShiftAsciiBlock(from + i, to + i, shift_start);
    std::size_t next = i + 8;
    std::size_t done = i;  // units before it are mapped (the second half of a pair)
    while (others != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(others)) / 2;
      others &= others - 1;
      if (at < done) continue;
      done = at + MapNonAscii(from, to, at, n, mappings);
    }
    // A pair that ends past the block is mapped; the next block starts behind it.
    i = std::max(next, done);
  }
#endif
  while (i < n) {
    const char16_t c = from[i];
    if (c < 128) {
      to[i++] = ascii[c];
    } else {
      i += MapNonAscii(from, to, i, n, mappings);
    }
  }
}

void MapInPlace(std::span<char16_t> text, CharMap map) { MapInto(text.data(), text.data(), text.size(), map); }

std::wint_t Lower(std::wint_t c) { return std::towlower(c); }
std::wint_t Upper(std::wint_t c) { return std::towupper(c); }

}  // namespace

char32_t LowerChar(char32_t c) { return MapChar(c, Lower); }
char32_t UpperChar(char32_t c) { return MapChar(c, Upper); }

void LowerInPlace(Text& text) { MapInPlace(text, Lower); }
void UpperInPlace(Text& text) { MapInPlace(text, Upper); }
void LowerInPlace(std::span<char16_t> text) { MapInPlace(text, Lower); }
void LowerInto(TextView text, std::span<char16_t> lowered) {
  MapInto(text.data(), lowered.data(), std::min(text.size(), lowered.size()), Lower);
}

Text ToLower(TextView text) {
  Text out(text);
  LowerInPlace(out);
  return out;
}

Text ToUpper(TextView text) {
  Text out(text);
  UpperInPlace(out);
  return out;
}

}  // namespace molvek
