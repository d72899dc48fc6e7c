#include "workbench/text/transforms_case.h"

#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"

#include <array>

namespace molvek {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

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

  // Raises the character that starts at `at` in `out`, whose original
  // units are `source` from the same place (a surrogate pair is one character).
  void RaiseAt(Text& out, std::size_t at, TextView source) const {
    const char16_t c = source[0];
    if (c < 128) {
      out[at] = ascii_[c];
    } else if (IsHighSurrogate(c)) {
      if (source.size() < 2 || !IsLowSurrogate(source[1])) return;
      const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (source[1] - 0xDC00);
      const char32_t up = UpperChar(cp) - 0x10000;
      out[at] = static_cast<char16_t>(0xD800 + (up >> 10));
      out[at + 1] = static_cast<char16_t>(0xDC00 + (up & 0x3FF));
    } else if (!IsLowSurrogate(c)) {
      out[at] = static_cast<char16_t>(UpperChar(c));
    }
  }

 private:
  std::array<char16_t, 128> ascii_{};
};

constexpr std::array<bool, 128> BreakerTable() {
  std::array<bool, 128> table{};
  for (char16_t c : kWordBreakers) table[c] = true;
  return table;
}
constexpr std::array<bool, 128> kIsBreaker = BreakerTable();

bool IsWordBreaker(char16_t c) { return c < 128 && kIsBreaker[c]; }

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
  for (std::size_t j = 1; j < text.size(); ++j) {
    if (IsWordBreaker(text[j - 1])) raiser.RaiseAt(out, j, text.substr(j));
  }
  return out;
}

}  // namespace molvek
