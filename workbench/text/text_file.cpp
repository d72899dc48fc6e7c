/*
 * Converts line ends between file and pane form, each rule written once as a template behind thin
 * overloads for UTF-16 units and for bytes. Opening counts the breaks that lack a half, rebuilds
 * the text only if there are any, then ends the last line; saving as Unix text compacts in place.
 * Ask `SaveAddsLineBreak` before `UnixFileFromPaneTextInPlace`, which removes the CR LF it looks
 * for.
 */
#include "workbench/text/text_file.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace molvek {
namespace {

// The rules are written once for UTF-16 units and for bytes.
template <typename Char>
bool EndsWithLineBreak(std::basic_string_view<Char> text) {
  const std::size_t n = text.size();
  return n >= 2 && text[n - 2] == Char('\r') && text[n - 1] == Char('\n');
}

// Number of CRs that no LF follows; a branch-free loop that vectorises.
template <typename Char>
std::size_t CountLoneCR(std::basic_string_view<Char> text) {
  const std::size_t n = text.size();
  // The last line reads text[n - 1], so an empty text must leave here.
  if (n == 0) return 0;
  std::size_t lone = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  if constexpr (sizeof(Char) == 1) {
    // Bytes: sixteen CRs looked at at once, each against the byte behind it;
    // the lone ones summed per byte lane (at most 255 rounds), then added up.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    // Seventeen bytes, because the second load starts one further on and reads up to i + 16.
    while (i + 17 <= n) {
      __m128i lanes = zero;
      for (int round = 0; round < 255 && i + 17 <= n; ++round, i += 16) {
        const __m128i is_cr =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)), cr);
        const __m128i next_lf =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1)), lf);
        // A match is 0xFF, that is -1, so subtracting it adds one to the lane; a 256th round could
        // wrap a lane to 0.
        lanes = _mm_sub_epi8(lanes, _mm_andnot_si128(next_lf, is_cr));
      }
      const __m128i sums = _mm_sad_epu8(lanes, zero);
      lone += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
              static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
  }
#endif
  // Takes what the blocks left, or the whole text for UTF-16. The last unit has nothing behind it,
  // so a CR there is lone: "\r\r\n" counts 1, "a\r" counts 1.
  for (; i + 1 < n; ++i) lone += (text[i] == Char('\r')) & (text[i + 1] != Char('\n'));
  return lone + (text[n - 1] == Char('\r'));
}

template <typename Char>
void EndLastLine(std::basic_string<Char>& text) {
  if (!text.empty() && !EndsWithLineBreak(std::basic_string_view<Char>(text))) {
    text.push_back(Char('\r'));
    text.push_back(Char('\n'));
  }
}

template <typename Char>
void OpenInPlace(std::basic_string<Char>& text) {
  using View = std::basic_string_view<Char>;
  const std::size_t lone = CountLoneCR(View(text));
  if (lone != 0) {
    std::basic_string<Char> out;
    // Room for one LF per lone CR and for the final break, so "a\rb" reserves 3 + 1 + 2 = 6, just
    // what "a\r\nb\r\n" takes.
    out.reserve(text.size() + lone + 2);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
      out.push_back(text[i]);
      if (text[i] == Char('\r') && (i + 1 == n || text[i + 1] != Char('\n'))) out.push_back(Char('\n'));
    }
    text = std::move(out);
  }
  // Every lone CR now ends its line with CR LF; only the last line may lack its break.
  EndLastLine(text);
}

template <typename Char>
bool SaveAdds(std::basic_string_view<Char> text) {
  return !text.empty() && !EndsWithLineBreak(text);
}

// Number of LFs that no CR comes before.
template <typename Char>
std::size_t CountLoneLF(std::basic_string_view<Char> text) {
  const std::size_t n = text.size();
  if (n == 0) return 0;
  // An LF at the very start has no unit before it and counts as lone.
  std::size_t lone = text[0] == Char('\n');
  for (std::size_t i = 1; i < n; ++i) lone += (text[i] == Char('\n')) & (text[i - 1] != Char('\r'));
  return lone;
}

template <typename Char>
void OpenUnixInPlace(std::basic_string<Char>& text) {
  const std::size_t lone = CountLoneLF(std::basic_string_view<Char>(text));
  if (lone != 0) {
    std::basic_string<Char> out;
    out.reserve(text.size() + lone + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Looks back in `text`, not in `out`, where the CR just added would hide the original
      // neighbour.
      if (text[i] == Char('\n') && (i == 0 || text[i - 1] != Char('\r'))) out.push_back(Char('\r'));
      out.push_back(text[i]);
    }
    text = std::move(out);
  }
  EndLastLine(text);
}

// Drops the CR of every CR LF pair; the text only shrinks, so in place.
template <typename Char>
void SaveUnixInPlace(std::basic_string<Char>& text) {
  const std::size_t n = text.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // `kept` never passes i, so the units still to be read are intact. Only the CR next to the LF
    // goes: "\r\r\n" becomes "\r\n".
    if (text[i] == Char('\r') && i + 1 < n && text[i + 1] == Char('\n')) continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
}

}  // namespace

void PaneTextFromFileInPlace(Text& text) { OpenInPlace(text); }

void PaneTextFromFileInPlace(std::string& bytes) { OpenInPlace(bytes); }

bool SaveAddsLineBreak(TextView pane_text) { return SaveAdds(pane_text); }

bool SaveAddsLineBreak(std::string_view bytes) { return SaveAdds(bytes); }

// The tail views a literal, so it outlives `bytes`; an empty tail means nothing to add, unlike
// nullopt.
std::optional<std::string_view> OpenTailIfUnchanged(std::string_view bytes) {
  if (CountLoneCR(bytes) != 0) return std::nullopt;
  return SaveAdds(bytes) ? std::string_view("\r\n") : std::string_view();
}

void PaneTextFromUnixFileInPlace(Text& text) { OpenUnixInPlace(text); }

void PaneTextFromUnixFileInPlace(std::string& bytes) { OpenUnixInPlace(bytes); }

void UnixFileFromPaneTextInPlace(Text& text) { SaveUnixInPlace(text); }

void UnixFileFromPaneTextInPlace(std::string& bytes) { SaveUnixInPlace(bytes); }

LineEndCounts CountLineEnds(std::string_view bytes) {
  LineEndCounts counts;
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < n && bytes[i + 1] == '\n') {
        ++counts.cr_lf;
        // Steps over the pair's LF, which would otherwise count again as lone.
        ++i;
      } else {
        ++counts.lone_cr;
      }
    } else if (bytes[i] == '\n') {
      ++counts.lone_lf;
    }
  }
  return counts;
}

// A tie is false, and so is a file without line ends.
bool MostLineEndsAreLoneLF(const LineEndCounts& counts) { return counts.lone_lf > counts.cr_lf + counts.lone_cr; }

}  // namespace molvek
