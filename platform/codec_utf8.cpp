// UTF-8 and Windows-1252 over whole texts, written out by hand (on the steps
// of utf8.h) so that 100 MB of mostly ASCII text goes through in a few tens
// of milliseconds.
#include "platform/codec.h"
#include "unicode/utf8.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace molvek {
namespace {

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

#if defined(__GNUC__) && defined(__x86_64__)
// CountByte's lanes thirty-two bytes wide, where the processor has AVX2;
// how many were counted, and where it stopped.
[[gnu::target("avx2")]] std::size_t CountByteAvx2(const unsigned char* p, std::size_t n, char byte,
                                                  std::size_t& i) {
  const __m256i needle = _mm256_set1_epi8(byte);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t count = 0;
  while (i + 128 <= n) {
    __m256i lanes = zero;
    for (int round = 0; round < 63 && i + 128 <= n; ++round, i += 128) {
      const auto* q = reinterpret_cast<const __m256i*>(p + i);
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q), needle));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 1), needle));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 2), needle));
      lanes = _mm256_sub_epi8(lanes, _mm256_cmpeq_epi8(_mm256_loadu_si256(q + 3), needle));
    }
    const __m256i sums = _mm256_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0)) +
             static_cast<std::size_t>(_mm256_extract_epi64(sums, 1)) +
             static_cast<std::size_t>(_mm256_extract_epi64(sums, 2)) +
             static_cast<std::size_t>(_mm256_extract_epi64(sums, 3));
  }
  return count;
}
#endif

std::size_t CountByte(std::string_view bytes, char byte) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t count = 0;
  std::size_t i = 0;
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  if (has_avx2) count += CountByteAvx2(p, n, byte, i);
#endif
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

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
namespace {

// The check thirty-two bytes at a time with no branch per character, where
// the processor has AVX2 (asked at run time). Each byte is classed by its
// high nibble, the byte before it by both nibbles; a bit is set for every
// rule the pair breaks (a lead with no continuation, a continuation with no
// lead, the overlong forms, surrogates, code points past U+10FFFF), and the
// third and fourth bytes of a sequence are checked against the lead two and
// three bytes back.
constexpr std::uint8_t kTooShort = 1 << 0;
constexpr std::uint8_t kTooLong = 1 << 1;
constexpr std::uint8_t kOverlong3 = 1 << 2;
constexpr std::uint8_t kTooLarge = 1 << 3;
constexpr std::uint8_t kSurrogate = 1 << 4;
constexpr std::uint8_t kOverlong2 = 1 << 5;
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

[[gnu::target("avx2")]] __m256i Table(const std::uint8_t (&t)[16]) {
  const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
  return _mm256_broadcastsi128_si256(half);
}

[[gnu::target("avx2")]] __m256i HighNibble(__m256i v) {
  return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The bytes of `input` moved `N` places later, the last ones of `previous` in front.
template <int N>
[[gnu::target("avx2")]] __m256i Earlier(__m256i input, __m256i previous) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

struct Avx2Utf8Check {
  __m256i error;
  __m256i previous;
};

[[gnu::target("avx2")]] void CheckChunk(Avx2Utf8Check& state, __m256i input) {
  static constexpr std::uint8_t kByte1High[16] = {kTooLong,
                                                  kTooLong,
                                                  kTooLong,
                                                  kTooLong,
                                                  kTooLong,
                                                  kTooLong,
                                                  kTooLong,
                                                  kTooLong,
                                                  kTwoContinuations,
                                                  kTwoContinuations,
                                                  kTwoContinuations,
                                                  kTwoContinuations,
                                                  kTooShort | kOverlong2,
                                                  kTooShort,
                                                  kTooShort | kOverlong3 | kSurrogate,
                                                  kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
  static constexpr std::uint8_t kByte1Low[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                                 kCarry | kOverlong2,
                                                 kCarry,
                                                 kCarry,
                                                 kCarry | kTooLarge,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000};
  static constexpr std::uint8_t kByte2High[16] = {
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
      kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
      kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
      kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort};
  const __m256i prev1 = Earlier<1>(input, state.previous);
  const __m256i byte1_high = _mm256_shuffle_epi8(Table(kByte1High), HighNibble(prev1));
  const __m256i byte1_low = _mm256_shuffle_epi8(Table(kByte1Low), _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
  const __m256i byte2_high = _mm256_shuffle_epi8(Table(kByte2High), HighNibble(input));
  const __m256i special = _mm256_and_si256(_mm256_and_si256(byte1_high, byte1_low), byte2_high);
  // Third and fourth bytes: two bytes after a lead of 0xE0 up, three after one of 0xF0 up.
  const __m256i third = _mm256_subs_epu8(Earlier<2>(input, state.previous), _mm256_set1_epi8(0xE0 - 0x80));
  const __m256i fourth = _mm256_subs_epu8(Earlier<3>(input, state.previous), _mm256_set1_epi8(0xF0 - 0x80));
  const __m256i must_continue =
      _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(static_cast<char>(0x80)));
  state.error = _mm256_or_si256(state.error, _mm256_xor_si256(must_continue, special));
  state.previous = input;
}

[[gnu::target("avx2")]] bool IsValidUtf8Avx2(const unsigned char* p, std::size_t n) {
  Avx2Utf8Check state{_mm256_setzero_si256(), _mm256_setzero_si256()};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    CheckChunk(state, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
    // Now and then: a text that is not UTF-8 mostly shows it early.
    if ((i & 0xFFFF) == 0 && !_mm256_testz_si256(state.error, state.error)) return false;
  }
  // The rest padded with at least one byte of ASCII (all of it where none
  // is left), which a sequence still open is cut short by.
  alignas(32) unsigned char last[32] = {};
  std::memcpy(last, p + i, n - i);
  CheckChunk(state, _mm256_load_si256(reinterpret_cast<const __m256i*>(last)));
  return _mm256_testz_si256(state.error, state.error) != 0;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace
#define MOLVEK_UTF8_AVX2 1
#endif

bool IsValidUtf8(std::string_view bytes) {
#if defined(MOLVEK_UTF8_AVX2)
  if (bytes.size() >= 64 && HasAvx2())
    return IsValidUtf8Avx2(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
#endif
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
#if defined(__SSE2__)
    // Sixteen bytes at a time up to the next one from 0x80 up, with no call
    // between: in a text of accented words the runs of ASCII are short.
    while (i + 16 <= n) {
      const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
      if (high != 0) {
        i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
        break;
      }
      i += 16;
    }
    if (i >= n) break;
#endif
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

namespace {

bool IsContinuationByte(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8CutBeforeOpenCharacter(std::string_view block) {
  std::size_t at = block.size();
  for (int back = 0; back < 3 && at > 0 && IsContinuationByte(block[at - 1]); ++back) --at;
  return at > 0 && static_cast<unsigned char>(block[at - 1]) >= 0xC0 ? at - 1 : block.size();
}

// The pieces checked are cut before lead bytes and behind the last
// continuation byte of a character, so in valid UTF-8 each is valid, and
// pieces that are each valid make valid UTF-8 put together.
void Utf8BlockCheck::Take(std::string_view block) {
  if (!valid_) return;
  if (!open_.empty()) {
    std::size_t taken = 0;
    while (taken < block.size() && open_.size() < 4 && IsContinuationByte(block[taken])) open_ += block[taken++];
    block.remove_prefix(taken);
    if (block.empty() && open_.size() < 4) return;  // the character may go on in the next block
    valid_ = IsValidUtf8(open_);
    open_.clear();
  }
  const std::size_t cut = Utf8CutBeforeOpenCharacter(block);
  valid_ = valid_ && IsValidUtf8(block.substr(0, cut));
  if (valid_) open_.assign(block.substr(cut));
}

bool Utf8BlockCheck::Finish() const { return valid_ && IsValidUtf8(open_); }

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

namespace {

// The UTF-8 of each byte from 0x80 up read as Windows-1252: its bytes and how many.
struct Utf8Bytes {
  unsigned char bytes[3];
  unsigned char length;
};

constexpr std::array<Utf8Bytes, 128> MakeWindows1252Table() {
  std::array<Utf8Bytes, 128> table{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const char16_t c = b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b);
    Utf8Bytes& entry = table[b - 0x80];
    if (c < 0x800) {
      entry = {{static_cast<unsigned char>(0xC0 | (c >> 6)), static_cast<unsigned char>(0x80 | (c & 0x3F)), 0}, 2};
    } else {
      entry = {{static_cast<unsigned char>(0xE0 | (c >> 12)), static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<unsigned char>(0x80 | (c & 0x3F))},
               3};
    }
  }
  return table;
}

constexpr std::array<Utf8Bytes, 128> kWindows1252Utf8 = MakeWindows1252Table();

// Room an output needs past its end: a block of ASCII is stored whole before
// the count of its ASCII bytes is known.
constexpr std::size_t kStoreSlack = 32;
static_assert(kStoreSlack <= kWindows1252Utf8Slack);

// One byte from 0x80 up as UTF-8 at `o` (three bytes stored, its length
// kept); where the output goes on.
unsigned char* PutWindows1252High(unsigned char b, unsigned char* o) {
  const Utf8Bytes& c = kWindows1252Utf8[b & 0x7F];
  std::memcpy(o, c.bytes, 3);
  return o + c.length;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Thirty-two bytes are copied at once and the output moves on by the ASCII
// bytes in front of the first other one; a run of other bytes goes through
// the table. Where it stopped in the input, the output in `o`.
[[gnu::target("avx2")]] std::size_t Windows1252RunsAvx2(const unsigned char* p, std::size_t n, unsigned char*& o) {
  std::size_t i = 0;
  while (i + 32 <= n) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), v);
    const auto high = static_cast<unsigned>(_mm256_movemask_epi8(v));
    if (high == 0) {
      i += 32;
      o += 32;
      continue;
    }
    const auto ascii = static_cast<std::size_t>(__builtin_ctz(high));
    i += ascii;
    o += ascii;
    do {
      o = PutWindows1252High(p[i++], o);
    } while (i < n && p[i] >= 0x80);
  }
  return i;
}
#define MOLVEK_WINDOWS1252_AVX2 1
#endif

// The recoding after the output's length is known or its room made: writes
// at most kStoreSlack bytes past the end of the output; returns that end.
unsigned char* RecodeWindows1252(const unsigned char* p, std::size_t n, unsigned char* o) {
  std::size_t i = 0;
#if defined(MOLVEK_WINDOWS1252_AVX2)
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  if (has_avx2) i = Windows1252RunsAvx2(p, n, o);
#endif
#if defined(__SSE2__)
  // Sixteen bytes are copied at once, as above.
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
    const int high = _mm_movemask_epi8(v);
    if (high == 0) {
      i += 16;
      o += 16;
      continue;
    }
    const auto ascii = static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    i += ascii;
    o += ascii;
    o = PutWindows1252High(p[i++], o);
  }
#endif
  for (; i < n; ++i) {
    if (p[i] < 0x80) {
      *o++ = p[i];
    } else {
      o = PutWindows1252High(p[i], o);
    }
  }
  return o;
}

}  // namespace

void Windows1252ToUtf8Into(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  // Every byte from 0x80 up takes two bytes, some of 0x80..0x9F three: two
  // counts sixteen bytes at a time, and a look at the table only where there
  // are bytes of 0x80..0x9F.
  std::size_t high = 0;
  std::size_t below_0xa0 = 0;
  std::size_t k = 0;
#if defined(__SSE2__)
  // Per byte lane (at most 255 rounds), then added up.
  const __m128i top3 = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i c1 = _mm_set1_epi8(static_cast<char>(0x80));
  const __m128i zero = _mm_setzero_si128();
  const auto add_lanes = [&](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  };
  while (k + 16 <= n) {
    __m128i high_lanes = zero;
    __m128i c1_lanes = zero;
    for (int round = 0; round < 255 && k + 16 <= n; ++round, k += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      high_lanes = _mm_sub_epi8(high_lanes, _mm_cmplt_epi8(v, zero));
      c1_lanes = _mm_sub_epi8(c1_lanes, _mm_cmpeq_epi8(_mm_and_si128(v, top3), c1));
    }
    high += add_lanes(high_lanes);
    below_0xa0 += add_lanes(c1_lanes);
  }
#endif
  for (; k < n; ++k) {
    high += p[k] >= 0x80;
    below_0xa0 += (p[k] & 0xE0) == 0x80;
  }
  std::size_t size = n + high;
  if (below_0xa0 != 0) {
    for (std::size_t i = 0; i < n; ++i)
      size += (p[i] & 0xE0) == 0x80 ? kWindows1252Utf8[p[i] & 0x7F].length - 2 : 0;
  }
  out.resize(size + kStoreSlack);
  RecodeWindows1252(p, n, reinterpret_cast<unsigned char*>(out.data()));
  out.resize(size);
}

std::size_t Windows1252ToUtf8At(std::string_view bytes, char* out) {
  auto* start = reinterpret_cast<unsigned char*>(out);
  const unsigned char* end =
      RecodeWindows1252(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), start);
  return static_cast<std::size_t>(end - start);
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  Windows1252ToUtf8Into(bytes, out);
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
