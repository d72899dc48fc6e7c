// The runs of ASCII go sixteen bytes at a time with SSE2 where it is there;
// the rest is written so that the compiler vectorises it.
#include "unicode/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

#if defined(__SSE2__)
// True when a & mask is all zero (SSE2 has no ptest).
inline bool TestZero(__m128i a, __m128i mask) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(a, mask), _mm_setzero_si128())) == 0xFFFF;
}
#endif

}  // namespace

std::size_t AsciiPrefix(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 64 <= n; i += 64) {
    const auto* q = reinterpret_cast<const __m128i*>(p + i);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(q), _mm_loadu_si128(q + 1)),
                                     _mm_or_si128(_mm_loadu_si128(q + 2), _mm_loadu_si128(q + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // The mask has a bit for each byte with its high bit set: the first one ends the run.
    if (const int mask = _mm_movemask_epi8(v); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

void WidenAscii(const unsigned char* in, char16_t* out, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
  }
#endif
  for (; i < n; ++i) out[i] = in[i];
}

std::size_t NarrowAscii(const char16_t* in, std::size_t n, unsigned char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    if (!TestZero(_mm_or_si128(a, b), high)) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (!TestZero(a, high)) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, a));
  }
#endif
  return i;
}

std::size_t Utf8Length(std::u16string_view text, Noncharacters noncharacters) {
  // Written without branches, so that the compiler vectorises it: three
  // bytes for every unit from 0x800 up, surrogates included.
  std::size_t bytes = text.size();
  std::size_t surrogates = 0;
  for (char16_t c : text) {
    bytes += (c >= 0x80) + (c >= 0x800);
    surrogates += (c & 0xF800) == 0xD800;
  }
  if (surrogates == 0) return bytes;
  // A pair takes 4 bytes, not 3 + 3, unless it is a noncharacter written as
  // two U+FFFD.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const Utf16Character c = Utf16CharacterAt(text.data(), i, text.size());
    if (c.units == 1) continue;
    if (noncharacters == Noncharacters::kKeep || !IsNoncharacter(c.code_point)) bytes -= 2;
    ++i;
  }
  return bytes;
}

}  // namespace molvek
