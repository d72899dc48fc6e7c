#include "workbench/text/transforms_case.h"

#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"
#include "workbench/text/utf16.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

// Upper case of the ASCII characters, looked up once per call rather than
// once per character.
class Raiser {
 public:
  Raiser() {
    for (char16_t c = 0; c < 128; ++c) {
      const char32_t up = UpperChar(c);
      ascii_[c] = up > 0xFFFF ? c : static_cast<char16_t>(up);
    }
  }

  // Whether the locale raises ASCII as the C locale does: a-z to A-Z, nothing else.
  [[nodiscard]] bool IsPlainAsciiShift() const {
    for (char16_t c = 0; c < 128; ++c) {
      if (ascii_[c] != (c >= u'a' && c <= u'z' ? c - 32 : c)) return false;
    }
    return true;
  }

  // Raises the character that starts at `at` in `out`, whose original
  // units are `source` from the same place (a surrogate pair is one character).
  void RaiseAt(Text& out, std::size_t at, TextView source) const {
    const char16_t c = source[0];
    if (c < 128) {
      out[at] = ascii_[c];
    } else if (IsHighSurrogate(c)) {
      if (source.size() < 2 || !IsLowSurrogate(source[1])) return;
      const char32_t up = UpperChar(CodePoint(c, source[1]));
      out[at] = HighSurrogate(up);
      out[at + 1] = LowSurrogate(up);
    } else if (!IsLowSurrogate(c)) {
      out[at] = static_cast<char16_t>(UpperChar(c));
    }
  }

 private:
  std::array<char16_t, 128> ascii_{};
};

// Indexed by min(c, 128): every character from 128 up is no breaker.
constexpr std::array<bool, 129> BreakerTable() {
  std::array<bool, 129> table{};
  for (char16_t c : kWordBreakers) table[c] = true;
  return table;
}
constexpr std::array<bool, 129> kIsBreaker = BreakerTable();

bool IsWordBreaker(char16_t c) { return kIsBreaker[c < 128 ? c : 128]; }

// Title case of ASCII text in blocks of 32 units, eight at a time with SSE2:
// each unit of `in` is raised when the one before it is a breaker (in[-1]
// included). Only for a locale that raises ASCII as the C locale does.
constexpr std::size_t kBlock = 32;

bool IsAsciiRun(TextView units) {
  char16_t bits = 0;
  for (char16_t c : units) bits |= c;
  return bits < 128;
}

void RaiseAsciiBlock(const char16_t* in, char16_t* out) {
  std::size_t k = 0;
#if defined(__SSE2__)
  // Eight units at a time: a mask of the units whose predecessor is a
  // breaker, and of the small letters a-z; 32 is taken off where both hold.
  const __m128i a_minus_1 = _mm_set1_epi16(u'a' - 1);
  const __m128i z_plus_1 = _mm_set1_epi16(u'z' + 1);
  const __m128i shift = _mm_set1_epi16(32);
  for (; k < kBlock; k += 8) {
    const __m128i prev = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k - 1));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    __m128i breaker = _mm_setzero_si128();
    for (char16_t b : kWordBreakers) breaker = _mm_or_si128(breaker, _mm_cmpeq_epi16(prev, _mm_set1_epi16(b)));
    const __m128i small = _mm_and_si128(_mm_cmpgt_epi16(c, a_minus_1), _mm_cmpgt_epi16(z_plus_1, c));
    const __m128i raise = _mm_and_si128(_mm_and_si128(breaker, small), shift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_sub_epi16(c, raise));
  }
#endif
  for (; k < kBlock; ++k) {
    const char16_t c = in[k];
    const bool small = c >= u'a' && c <= u'z';
    out[k] = static_cast<char16_t>(IsWordBreaker(in[k - 1]) && small ? c - 32 : c);
  }
}

}  // namespace

Text SentenceCaseLine(TextView line) {
  Text out = ToLower(line);
  if (!line.empty()) Raiser().RaiseAt(out, 0, line);
  return out;
}

Text SentenceCase(TextView text) {
  // All lines with their breaks, lowered in one pass; then each line's first
  // character is raised from its original form.
  LineWalker walker(text);
  Text out;
  out.reserve(text.size() + 2 * static_cast<std::size_t>(walker.Count()));
  for (TextView line; walker.Next(line);) {
    out.append(line);
    out.append(kLineBreak);
  }
  LowerInPlace(out);

  const Raiser raiser;
  std::size_t at = 0;
  LineWalker again(text);
  for (TextView line; again.Next(line);) {
    if (!line.empty()) raiser.RaiseAt(out, at, line);
    at += line.size() + kLineBreak.size();
  }
  return out;
}

Text TitleCase(TextView text) {
  Text out(text);
  if (text.empty()) return out;
  const Raiser raiser;
  raiser.RaiseAt(out, 0, text);
  const bool plain = raiser.IsPlainAsciiShift();
  std::size_t j = 1;
  while (j < text.size()) {
    if (plain && j + kBlock <= text.size() && IsAsciiRun(text.substr(j - 1, kBlock + 1))) {
      RaiseAsciiBlock(text.data() + j, out.data() + j);
      j += kBlock;
      continue;
    }
    for (const std::size_t end = std::min(text.size(), j + kBlock); j < end; ++j) {
      if (IsWordBreaker(text[j - 1])) raiser.RaiseAt(out, j, text.substr(j));
    }
  }
  return out;
}

}  // namespace molvek
