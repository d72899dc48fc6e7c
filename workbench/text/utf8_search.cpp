#include "workbench/text/utf8_search.h"

#include <algorithm>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

// A text is lowered in blocks of this many bytes, each taking in the
// characters an occurrence that starts in it could reach.
constexpr std::size_t kHoldsBlock = std::size_t{1} << 16;

}  // namespace

Utf8CaseMapper::Utf8CaseMapper(CharMap map) : map_(map) {
  const char32_t first = map == UpperChar ? 'a' : 'A';
  shift_from_ = static_cast<char>(first);
  plain_ = true;
  for (char32_t c = 0; c < 128; ++c) {
    ascii_[c] = map(c);
    const bool letter = c >= first && c < first + 26;
    plain_ = plain_ && ascii_[c] == (letter ? (first == 'A' ? c + 32 : c - 32) : c);
  }
}

bool Utf8CaseMapper::Map(std::string_view text, std::string& lowered) {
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
    const std::size_t length = Utf8LeadLength(p[i]);
    const char32_t c = length == 1 ? ascii_[p[i]] : MapOne(Utf8CodePoint(p + i, length));
    auto* out = reinterpret_cast<unsigned char*>(lowered.data() + at);
    const auto written = static_cast<std::size_t>(PutUtf8(c, out) - out);
    aligned = aligned && written == length;
    at += written;
    i += length;
  }
  lowered.resize(at);
  return aligned;
}

std::size_t Utf8CaseMapper::MapAsciiRun(const unsigned char* p, std::size_t n, char* out) const {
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

std::size_t ByteFinder::Find(std::string_view text, std::size_t from) const {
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
    auto bits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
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

std::size_t ByteFinder::FindBoyerMoore(std::string_view text, std::size_t from) const {
  const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
                              std::boyer_moore_searcher(key_.begin(), key_.end()));
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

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
    std::size_t to = std::min(text.size(), from + kHoldsBlock + overlap);
    while (to < text.size() && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80) ++to;
    lowerer.Map(text.substr(from, to - from), lowered);
    if (finder.Find(lowered) != std::string_view::npos) return true;
    if (to == text.size()) break;
    from += kHoldsBlock;
    while ((static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) --from;
  }
  return false;
}

bool LowerUtf8(std::string_view text, std::string& lowered) {
  Utf8CaseMapper lowerer;
  return lowerer.Map(text, lowered);
}

}  // namespace molvek
