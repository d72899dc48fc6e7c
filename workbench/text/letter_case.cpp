#include "workbench/text/letter_case.h"

#include "workbench/text/utf16.h"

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
// Maps the eight units at p if all are ASCII and the table shifts plainly.
bool ShiftAsciiBlock(char16_t* p, char16_t first) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i non_ascii = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(non_ascii, _mm_setzero_si128())) != 0xFFFF) return false;
  const __m128i in_range = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(static_cast<short>(first - 1))),
                                         _mm_cmplt_epi16(v, _mm_set1_epi16(static_cast<short>(first + 26))));
  const short delta = first == u'A' ? 32 : -32;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                   _mm_add_epi16(v, _mm_and_si128(in_range, _mm_set1_epi16(delta))));
  return true;
}
#endif

void MapInPlace(std::span<char16_t> text, CharMap map) {
  std::array<char16_t, 128> ascii{};
  for (char16_t c = 0; c < 128; ++c) {
    const char32_t m = MapChar(c, map);
    ascii[c] = m > 0xFFFF ? c : static_cast<char16_t>(m);
  }
  [[maybe_unused]] const char16_t shift_start = PlainAsciiShiftStart(ascii);
  const std::size_t n = text.size();
  char16_t* p = text.data();
  for (std::size_t i = 0; i < n; ++i) {
#if defined(__SSE2__)
    // Runs of ASCII go eight units at a time when the table is plain.
    while (shift_start != 0 && i + 8 <= n && ShiftAsciiBlock(p + i, shift_start)) i += 8;
    if (i >= n) break;
#endif
    const char16_t c = p[i];
    if (c < 128) {
      p[i] = ascii[c];
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
      const char32_t m = MapChar(CodePoint(c, p[i + 1]), map);
      p[i] = HighSurrogate(m);
      p[i + 1] = LowSurrogate(m);
      ++i;
    } else if (!IsSurrogate(c)) {
      p[i] = static_cast<char16_t>(MapChar(c, map));
    }
  }
}

std::wint_t Lower(std::wint_t c) { return std::towlower(c); }
std::wint_t Upper(std::wint_t c) { return std::towupper(c); }

}  // namespace

char32_t LowerChar(char32_t c) { return MapChar(c, Lower); }
char32_t UpperChar(char32_t c) { return MapChar(c, Upper); }

void LowerInPlace(Text& text) { MapInPlace(text, Lower); }
void UpperInPlace(Text& text) { MapInPlace(text, Upper); }
void LowerInPlace(std::span<char16_t> text) { MapInPlace(text, Lower); }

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
