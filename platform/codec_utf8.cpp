// UTF-8 and Windows-1252 over whole texts, written out by hand (on the steps
// of utf8.h) so that 100 MB of mostly ASCII text goes through in a few tens
// of milliseconds.
#include "platform/codec.h"
#include "platform/utf8.h"

#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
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
  if (encoding == Encoding::kWindows1252) return bytes.size();
  if (encoding == Encoding::kAnsiCodePage) return DecodeAs(bytes, encoding).size();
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
    const std::size_t len = Utf8SequenceLength(p + i, n - i);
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
    const std::size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) return false;
    o = PutUtf16(Utf8CodePoint(p + i, len), o);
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
    o = PutUtf8(b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b), o);
  }
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

std::string EncodeUtf8(std::u16string_view text) {
  const std::size_t n = text.size();
  std::string out;
  out.resize(Utf8Length(text, Noncharacters::kKeep));
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  std::size_t i = 0;
  while (i < n) {
    const std::size_t run = NarrowAscii(text.data() + i, n - i, o);
    i += run;
    o += run;
    while (i < n && text[i] < 0x80) *o++ = static_cast<unsigned char>(text[i++]);
    if (i >= n) break;
    i = PutUtf8Of(text.data(), i, n, o, Noncharacters::kKeep);
  }
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

}  // namespace molvek
