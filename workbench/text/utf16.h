// Surrogate pairs: a character beyond the Basic Plane is two UTF-16 units,
// a high half (D800-DBFF) and a low half (DC00-DFFF).
//
//   CodePoint(0xD83D, 0xDE00) == 0x1F600
//   HighSurrogate(0x1F600) == 0xD83D   LowSurrogate(0x1F600) == 0xDE00
#pragma once

namespace molvek {

[[nodiscard]] constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
[[nodiscard]] constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
[[nodiscard]] constexpr bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether a code point is one that UTF-16 holds as a character: at most
// 10FFFF and not a surrogate half.
[[nodiscard]] constexpr bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// The code point of a high and a low half.
[[nodiscard]] constexpr char32_t CodePoint(char16_t high, char16_t low) {
  return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// The halves of a code point from 10000 to 10FFFF.
[[nodiscard]] constexpr char16_t HighSurrogate(char32_t c) {
  return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
}
[[nodiscard]] constexpr char16_t LowSurrogate(char32_t c) {
  return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
}

}  // namespace molvek
