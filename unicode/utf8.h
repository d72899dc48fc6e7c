// UTF-8 and UTF-16, one character at a time, and the runs of ASCII between
// characters a block at a time: what the codec and the panes' stored form
// both are made of. The one-character steps are inline, since they run once
// for every non-ASCII character of a big text.
//
//   Utf8SequenceLength("\xC3\xA9", 2) == 2   Utf8CodePoint("\xC3\xA9", 2) == 0xE9
//   PutUtf16(0x1F600, out) writes 0xD83D 0xDE00
#pragma once

#include <cstddef>
#include <string_view>

namespace molvek {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Length of the valid UTF-8 sequence that starts at p (n > 0 bytes left),
// or 0 when none does: a stray continuation byte, an overlong form, an
// encoded surrogate, a code point beyond U+10FFFF or a sequence cut short.
[[nodiscard]] inline std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n) {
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

// The code point of a valid sequence of `length` bytes at p.
[[nodiscard]] inline char32_t Utf8CodePoint(const unsigned char* p, std::size_t length) {
  switch (length) {
    case 1: return p[0];
    case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
      return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
  }
}

// U+FDD0..U+FDEF and the last two code points of every plane: characters
// that a text may hold but that are not for interchange.
[[nodiscard]] constexpr bool IsNoncharacter(char32_t c) {
  return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Writes `c` (a code point that is not a surrogate) as one UTF-16 unit or a
// surrogate pair; returns the end of what it wrote.
inline char16_t* PutUtf16(char32_t c, char16_t* out) {
  if (c < 0x10000) {
    *out++ = static_cast<char16_t>(c);
    return out;
  }
  c -= 0x10000;
  *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
  *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  return out;
}

// Writes `c` (at most U+10FFFF, not a surrogate) in UTF-8; returns the end of what it wrote.
inline unsigned char* PutUtf8(char32_t c, unsigned char* out) {
  if (c < 0x80) {
    *out++ = static_cast<unsigned char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<unsigned char>(0xC0 | (c >> 6));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<unsigned char>(0xE0 | (c >> 12));
    *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<unsigned char>(0xF0 | (c >> 18));
    *out++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
  }
  return out;
}

// What becomes of a noncharacter in UTF-8: kept as it is (a file), or each of
// its UTF-16 units written as U+FFFD (the panes' editor, whose caret could
// land between its bytes, holds none).
enum class Noncharacters { kKeep, kReplace };

// The character of text[i] (i < end): a surrogate pair when both halves lie
// before `end`, else the one unit, a lone surrogate read as U+FFFD.
struct Utf16Character {
  char32_t code_point;
  std::size_t units;
};
[[nodiscard]] inline Utf16Character Utf16CharacterAt(const char16_t* text, std::size_t i, std::size_t end) {
  const char16_t u = text[i];
  if ((u & 0xF800) != 0xD800) return {u, 1};
  if (u < 0xDC00 && i + 1 < end && (text[i + 1] & 0xFC00) == 0xDC00) {
    return {0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00), 2};
  }
  return {kReplacementCharacter, 1};
}

// Whether a cut just before text[i] falls between the two halves of a surrogate pair.
[[nodiscard]] inline bool SplitsSurrogatePair(std::u16string_view text, std::size_t i) {
  return i > 0 && i < text.size() && Utf16CharacterAt(text.data(), i - 1, text.size()).units == 2;
}

// Writes the character of text[i] (see Utf16CharacterAt) in UTF-8; returns
// the index after it.
inline std::size_t PutUtf8Of(const char16_t* text, std::size_t i, std::size_t end, unsigned char*& out,
                             Noncharacters noncharacters) {
  const Utf16Character c = Utf16CharacterAt(text, i, end);
  if (noncharacters == Noncharacters::kReplace && IsNoncharacter(c.code_point)) {
    for (std::size_t k = 0; k < c.units; ++k) out = PutUtf8(kReplacementCharacter, out);
  } else {
    out = PutUtf8(c.code_point, out);
  }
  return i + c.units;
}

// The exact number of bytes that PutUtf8Of writes for the whole of `text`.
[[nodiscard]] std::size_t Utf8Length(std::u16string_view text, Noncharacters noncharacters);

// Length of the leading run of ASCII bytes.
[[nodiscard]] std::size_t AsciiPrefix(const unsigned char* p, std::size_t n);

// Widens n ASCII bytes into UTF-16 units.
void WidenAscii(const unsigned char* in, char16_t* out, std::size_t n);

// Narrows the leading run of ASCII units, eight at a time (so it may stop up
// to seven short of the run's end); returns how many it wrote.
[[nodiscard]] std::size_t NarrowAscii(const char16_t* in, std::size_t n, unsigned char* out);

}  // namespace molvek
