// UTF-8 and Windows-1252, written out by hand so that 100 MB of mostly ASCII
// text goes through in a few tens of milliseconds.
#include "platform/codec.h"

#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

#if defined(__SSE2__)
// True when a & mask is all zero (SSE2 has no ptest).
inline bool _mm_testz_si128_sse2(__m128i a, __m128i mask) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(a, mask), _mm_setzero_si128())) == 0xFFFF;
}
#endif

// Length of the leading run of ASCII bytes.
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

// Widens n ASCII bytes into UTF-16 units.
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

// Length of a valid UTF-8 sequence starting at p (at most n bytes), 0 if invalid.
std::size_t ValidSequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char b0 = p[0];
  if (b0 < 0x80) return 1;
  auto cont = [&](std::size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (b0 == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (b0 == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (b0 == 0xF0 && p[1] < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Number of bytes below 0x80; a branch-free loop that vectorises.
std::size_t CountBelow0x80(const unsigned char* p, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) count += p[i] < 0x80;
  return count;
}

}  // namespace

std::size_t CountByte(std::string_view bytes, char byte) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Matches are summed per byte lane (4 per round, so at most 63 rounds
  // before a lane could pass 255), then added up.
  const __m128i needle = _mm_set1_epi8(byte);
  const __m128i zero = _mm_setzero_si128();
  while (i + 64 <= n) {
    __m128i lanes = zero;
    for (int round = 0; round < 63 && i + 64 <= n; ++round, i += 64) {
      const auto* q = reinterpret_cast<const __m128i*>(p + i);
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(q), needle));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(q + 1), needle));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(q + 2), needle));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(q + 3), needle));
    }
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; i < n; ++i) count += (p[i] == static_cast<unsigned char>(byte));
  return count;
}

std::size_t DecodedLength(std::string_view bytes, Encoding encoding) {
  if (encoding == Encoding::Windows1252) return bytes.size();
  if (encoding == Encoding::AnsiCodePage) return DecodeAs(bytes, encoding).size();
  // UTF-8: one unit per byte that starts a character, two for a 4-byte one.
  std::size_t units = 0;
  for (unsigned char b : bytes) units += ((b & 0xC0) != 0x80) + (b >= 0xF0);
  return units;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    i += AsciiPrefix(p + i, n - i);
    if (i >= n) break;
    const std::size_t len = ValidSequenceLength(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::optional<std::u16string> TryDecodeUtf8(std::string_view bytes) {
  std::u16string out;
  if (!DecodeUtf8Into(bytes, out)) return std::nullopt;
  return out;
}

bool DecodeUtf8Into(std::string_view bytes, std::u16string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.resize(n);  // never more units than bytes
  char16_t* o = out.data();
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = AsciiPrefix(p + i, n - i);
    WidenAscii(p + i, o, run);
    i += run;
    o += run;
    if (i >= n) break;
    const unsigned char b0 = p[i];
    const std::size_t len = ValidSequenceLength(p + i, n - i);
    if (len == 0) return false;
    std::uint32_t cp;
    if (len == 2) {
      cp = ((b0 & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
    } else if (len == 3) {
      cp = ((b0 & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
    } else {
      cp = ((b0 & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) |
           (p[i + 3] & 0x3Fu);
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = static_cast<char16_t>(cp);
    }
    i += len;
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return true;
}

std::u16string DecodeWindows1252(std::string_view bytes) {
  std::u16string out;
  DecodeWindows1252Into(bytes, out);
  return out;
}

void DecodeWindows1252Into(std::string_view bytes, std::u16string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  out.resize(n);
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = AsciiPrefix(p + i, n - i);
    WidenAscii(p + i, out.data() + i, run);
    i += run;
    if (i >= n) break;
    const unsigned char b = p[i];
    out[i++] = b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
  }
}

std::size_t Utf8BoundaryBefore(std::string_view bytes, std::size_t from, std::size_t to) {
  auto is_continuation = [&](std::size_t i) { return (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
  std::size_t cut = to;
  while (cut > from && cut < bytes.size() && is_continuation(cut)) --cut;
  if (cut > from) return cut;
  // The character at `from` reaches past `to`.
  for (cut = from + 1; cut < bytes.size() && is_continuation(cut);) ++cut;
  return cut;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // Every byte from 0x80 up gives two or three bytes.
  std::string out(n + 2 * (n - CountBelow0x80(p, n)), '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = AsciiPrefix(p + i, n - i);
    std::memcpy(o, p + i, run);
    o += run;
    i += run;
    if (i >= n) break;
    const unsigned char b = p[i++];
    const char16_t c = b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
    if (c < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
    } else {
      *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

namespace {

// Narrows the leading run of ASCII units, 8 at a time; returns how many.
std::size_t NarrowAscii(const char16_t* in, std::size_t n, unsigned char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; i + 16 <= n; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
    if (!_mm_testz_si128_sse2(_mm_or_si128(a, b), high)) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (!_mm_testz_si128_sse2(a, high)) break;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, a));
  }
#endif
  return i;
}

// The exact number of bytes `EncodeUtf8` writes.
std::size_t Utf8Length(std::u16string_view text) {
  // Written without branches, so that the compiler vectorises it.
  std::size_t bytes = text.size();
  std::size_t surrogates = 0;
  for (char16_t c : text) {
    bytes += (c >= 0x80) + (c >= 0x800);
    surrogates += (c >= 0xD800 && c <= 0xDFFF);
  }
  if (surrogates == 0) return bytes;
  // A valid pair takes 4 bytes, not 3 + 3.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      bytes -= 2;
      ++i;
    }
  }
  return bytes;
}

}  // namespace

std::string EncodeUtf8(std::u16string_view text) {
  const std::size_t n = text.size();
  std::string out;
  out.resize(Utf8Length(text));
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = NarrowAscii(text.data() + i, n - i, o);
    i += run;
    o += run;
    while (i < n && text[i] < 0x80) *o++ = static_cast<unsigned char>(text[i++]);
    if (i >= n) break;
    const char16_t c = text[i];
    if (c < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      const std::uint32_t cp = 0x10000 + ((std::uint32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      *o++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      i += 2;
    } else {
      const char32_t cp = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;  // lone surrogate
      *o++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      ++i;
    }
  }
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

}  // namespace molvek
