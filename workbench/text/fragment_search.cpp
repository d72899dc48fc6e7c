#include "workbench/text/fragment_search.h"

#include "workbench/text/letter_case.h"
#include "workbench/text/utf16.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define MOLVEK_AVX2_SCAN 1
#endif

namespace molvek {
namespace {

constexpr std::size_t kBlock = 8;  // UTF-16 units compared at once

bool Takes(const OccurrenceFilter* accept, std::size_t start) { return accept == nullptr || (*accept)(start); }

// Units verified while checking candidates past which the prefix table is
// cheaper than the filter (rejected occurrences count).
bool TooManyVerified(std::size_t verified, std::size_t scanned, std::size_t m) {
  return verified > 4 * scanned + 64 * m + 1024;
}

#if defined(MOLVEK_AVX2_SCAN)
// Where the wide filter stopped: an occurrence, or the start it reached and
// whether the prefix table should take over from there.
struct WideScan {
  std::size_t found = kNotFound;
  std::size_t next = 0;
  bool prefix_table = false;
};

// The filter on the first and last units sixteen starts at a time, on a
// processor with AVX2 (asked at run time: the build targets plain x86-64).
[[gnu::target("avx2")]] WideScan ScanSixteenAtATime(const char16_t* s, std::size_t i, std::size_t end,
                                                    const char16_t* f, std::size_t m, std::size_t from,
                                                    std::size_t& verified, const OccurrenceFilter* accept) {
  const __m256i vf = _mm256_set1_epi16(static_cast<short>(f[0]));
  const __m256i vl = _mm256_set1_epi16(static_cast<short>(f[m - 1]));
  const std::size_t middle_bytes = (m - 2) * sizeof(char16_t);
  for (; i + 16 <= end; i += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + m - 1));
    auto bytes = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi16(a, vf), _mm256_cmpeq_epi16(b, vl))));
    bytes &= 0x55555555u;
    while (bytes != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bytes)) / 2;
      if (std::memcmp(s + at + 1, f + 1, middle_bytes) == 0 && Takes(accept, at)) return {at, i, false};
      verified += m;
      bytes &= bytes - 1;
    }
    if (TooManyVerified(verified, i - from, m)) return {kNotFound, i + 16, true};
  }
  return {kNotFound, i, false};
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

std::size_t FindChar(TextView text, char16_t c, std::size_t from) {
  const std::size_t n = text.size();
  const char16_t* s = text.data();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
  for (; i + kBlock <= n; i += kBlock) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const int bytes = _mm_movemask_epi8(_mm_cmpeq_epi16(v, vc));
    if (bytes != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(bytes))) / 2;
  }
#endif
  for (; i < n; ++i) {
    if (s[i] == c) return i;
  }
  return kNotFound;
}

FragmentFinder::FragmentFinder(TextView fragment) : fragment_(fragment), prefix_(fragment.size(), 0) {
  for (std::size_t k = 1, border = 0; k < fragment_.size(); ++k) {
    while (border > 0 && fragment_[k] != fragment_[border]) border = prefix_[border - 1];
    if (fragment_[k] == fragment_[border]) ++border;
    prefix_[k] = border;
  }
}

std::size_t FragmentFinder::Find(TextView text, std::size_t from) const { return Search(text, from, nullptr); }

std::size_t FragmentFinder::FindAccepted(TextView text, std::size_t from, const OccurrenceFilter& accept) const {
  return Search(text, from, &accept);
}

std::size_t FragmentFinder::FindWithPrefixTable(TextView text, std::size_t from,
                                                const OccurrenceFilter* accept) const {
  const std::size_t m = fragment_.size();
  std::size_t matched = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    while (matched > 0 && text[i] != fragment_[matched]) matched = prefix_[matched - 1];
    if (text[i] == fragment_[matched]) ++matched;
    if (matched == m) {
      if (Takes(accept, i + 1 - m)) return i + 1 - m;
      matched = prefix_[m - 1];
    }
  }
  return kNotFound;
}

std::size_t FragmentFinder::SearchOneUnit(TextView text, std::size_t from, const OccurrenceFilter* accept) const {
  for (std::size_t at = FindChar(text, fragment_[0], from); at != kNotFound;
       at = FindChar(text, fragment_[0], at + 1)) {
    if (Takes(accept, at)) return at;
  }
  return kNotFound;
}

std::size_t FragmentFinder::Search(TextView text, std::size_t from, const OccurrenceFilter* accept) const {
  const std::size_t n = text.size();
  const std::size_t m = fragment_.size();
  if (from > n) return kNotFound;
  if (m == 0) {
    // The empty fragment occurs at every position up to the end.
    for (std::size_t start = from; start <= n; ++start) {
      if (Takes(accept, start)) return start;
    }
    return kNotFound;
  }
  if (n - from < m) return kNotFound;
  if (m == 1) return SearchOneUnit(text, from, accept);

  const char16_t* s = text.data();
  const char16_t* f = fragment_.data();
  const char16_t first = f[0];
  const char16_t last = f[m - 1];
  const std::size_t end = n - m + 1;  // candidate starts lie in [from, end)
  const std::size_t middle_bytes = (m - 2) * sizeof(char16_t);
  // Units compared while verifying candidates (rejected occurrences
  // included); past a few per unit of text scanned the prefix table is cheaper.
  std::size_t verified = 0;

  std::size_t i = from;
#if defined(MOLVEK_AVX2_SCAN)
  if (HasAvx2()) {
    const WideScan wide = ScanSixteenAtATime(s, i, end, f, m, from, verified, accept);
    if (wide.found != kNotFound) return wide.found;
    if (wide.prefix_table) return FindWithPrefixTable(text, wide.next, accept);
    i = wide.next;
  }
#endif
#if defined(__SSE2__)
  const __m128i vf = _mm_set1_epi16(static_cast<short>(first));
  const __m128i vl = _mm_set1_epi16(static_cast<short>(last));
  for (; i + kBlock <= end; i += kBlock) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
    unsigned bytes =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, vf), _mm_cmpeq_epi16(b, vl))));
    bytes &= 0x5555u;
    while (bytes != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(bytes)) / 2;
      if (std::memcmp(s + at + 1, f + 1, middle_bytes) == 0 && Takes(accept, at)) return at;
      verified += m;
      bytes &= bytes - 1;
    }
    if (TooManyVerified(verified, i - from, m)) return FindWithPrefixTable(text, i + kBlock, accept);
  }
#endif
  for (; i < end; ++i) {
    if (s[i] == first && s[i + m - 1] == last) {
      if (std::memcmp(s + i + 1, f + 1, middle_bytes) == 0 && Takes(accept, i)) return i;
      verified += m;
      if (TooManyVerified(verified, i - from, m)) return FindWithPrefixTable(text, i + 1, accept);
    }
  }
  return kNotFound;
}

namespace {

constexpr std::size_t kWindow = std::size_t{1} << 17;  // units lowered at a time
// The first window of a text is smaller and each one after it twice the one
// before, up to kWindow: an occurrence close by costs a few microseconds.
constexpr std::size_t kFirstWindow = std::size_t{1} << 12;

}  // namespace

CaselessKey::CaselessKey(TextView text, TextView key) : text_(text), finder_(ToLower(key)), ahead_(kFirstWindow) {}

void CaselessKey::Retarget(TextView text) {
  text_ = text;
  window_.clear();
  window_start_ = 0;
  ahead_ = kFirstWindow;
}

TextView CaselessKey::Lowered(std::size_t begin, std::size_t end) {
  const std::size_t window_end = window_start_ + window_.size();
  if (begin >= window_start_ && end <= window_end) {
    return TextView(window_).substr(begin - window_start_, end - begin);
  }
  if (begin >= window_start_ && begin < window_end) {
    window_.erase(0, begin - window_start_);  // keep what is lowered already
    window_start_ = begin;
  } else {
    window_.clear();
    // Start on a whole character, the high half of a pair included.
    window_start_ =
        begin > 0 && begin < text_.size() && IsLowSurrogate(text_[begin]) && IsHighSurrogate(text_[begin - 1])
            ? begin - 1
            : begin;
  }
  const std::size_t lower_from = window_start_ + window_.size();
  std::size_t lower_to = std::min(text_.size(), std::max(end, begin + ahead_));
  ahead_ = std::min(kWindow, 2 * ahead_);
  // Never split a surrogate pair: a pair is one character to lower.
  if (lower_to < text_.size() && lower_to > 0 && IsHighSurrogate(text_[lower_to - 1])) ++lower_to;
  if (lower_to > lower_from) {
    const std::size_t kept = window_.size();
    window_.resize(kept + (lower_to - lower_from));
    LowerInto(text_.substr(lower_from, lower_to - lower_from),
              std::span<char16_t>(window_.data() + kept, window_.size() - kept));
  }
  return TextView(window_).substr(begin - window_start_, end - begin);
}

std::size_t CaselessKey::Find(std::size_t from) { return Search(from, text_.size(), nullptr); }

std::size_t CaselessKey::FindAccepted(std::size_t from, std::size_t end, const OccurrenceFilter& accept) {
  return Search(from, std::min(end, text_.size()), &accept);
}

std::size_t CaselessKey::Search(std::size_t from, std::size_t limit, const OccurrenceFilter* accept) {
  const std::size_t m = finder_.size();
  while (from <= limit) {
    // Search what the window holds from `from` on; slide it only when fewer
    // than m units are left in it.
    std::size_t end = window_start_ + window_.size();
    if (from < window_start_ || from + m > end) end = from + std::max(ahead_, 2 * m);
    end = std::min(end, limit);
    const TextView lowered = Lowered(from, end);
    const std::size_t at =
        accept == nullptr
            ? finder_.Find(lowered)
            : finder_.FindAccepted(lowered, 0, [&](std::size_t start) { return (*accept)(from + start); });
    if (at != kNotFound) return from + at;
    if (end == limit) break;
    from = end - (m > 0 ? m - 1 : 0);  // an occurrence may start in the last m - 1 units
  }
  return kNotFound;
}

std::size_t CaselessKey::FindInLine(TextView line) {
  if (line.empty()) return finder_.size() == 0 ? 0 : kNotFound;
  const auto offset = static_cast<std::size_t>(line.data() - text_.data());
  return finder_.Find(Lowered(offset, offset + line.size()));
}

}  // namespace molvek
