#include "workbench/text/letter_case.h"

#include <algorithm>
#include <array>
#include <cwctype>

namespace molvek {
namespace {

using CharMap = std::wint_t (*)(std::wint_t);

// Maps a code point; one that a 16-bit wchar_t can't hold stays as it is.
char32_t MapChar(char32_t c, CharMap map) {
  if constexpr (sizeof(wchar_t) < 4) {
    if (c > 0xFFFF) return c;
  }
  const std::wint_t mapped = map(static_cast<std::wint_t>(c));
  if (mapped > 0x10FFFF || (mapped >= 0xD800 && mapped <= 0xDFFF)) return c;
  // Keep the length in UTF-16 units.
  if ((c > 0xFFFF) != (mapped > 0xFFFF)) return c;
  return static_cast<char32_t>(mapped);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Where the locale maps ASCII as the C locale does (A-Z and a-z shifted by
// 32, nothing else changed), a run of ASCII is mapped by arithmetic that the
// compiler vectorises; otherwise by the table. Gives `first` and `shift`.
bool IsPlainAsciiShift(const std::array<char16_t, 128>& ascii, char16_t& first, int& shift) {
  first = ascii[u'A'] != u'A' ? u'A' : u'a';
  shift = ascii[first] - first;
  if (shift != 32 && shift != -32) return false;
  for (char16_t c = 0; c < 128; ++c) {
    const bool letter = c >= first && c < first + 26;
    if (ascii[c] != (letter ? c + shift : c)) return false;
  }
  return true;
}

constexpr std::size_t kBlock = 32;

bool BlockIsAscii(const char16_t* p) {
  char16_t bits = 0;
  for (std::size_t k = 0; k < kBlock; ++k) bits |= p[k];
  return bits < 128;
}

void ShiftAsciiBlock(char16_t* p, char16_t first, int shift) {
  const auto delta = static_cast<char16_t>(shift);
  for (std::size_t k = 0; k < kBlock; ++k) {
    const char16_t c = p[k];
    p[k] = static_cast<char16_t>(c + (static_cast<char16_t>(c - first) < 26 ? delta : 0));
  }
}

// Maps the character at i and gives the index after it.
std::size_t MapOne(char16_t* p, std::size_t n, std::size_t i, const std::array<char16_t, 128>& ascii,
                   CharMap map) {
  const char16_t c = p[i];
  if (c < 128) {
    p[i] = ascii[c];
  } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(p[i + 1])) {
    const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (p[i + 1] - 0xDC00);
    const char32_t m = MapChar(cp, map) - 0x10000;
    p[i] = static_cast<char16_t>(0xD800 + (m >> 10));
    p[i + 1] = static_cast<char16_t>(0xDC00 + (m & 0x3FF));
    return i + 2;
  } else if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) {
    p[i] = static_cast<char16_t>(MapChar(c, map));
  }
  return i + 1;
}

void MapInPlace(Text& text, CharMap map) {
  std::array<char16_t, 128> ascii{};
  for (char16_t c = 0; c < 128; ++c) {
    const char32_t m = MapChar(c, map);
    ascii[c] = m > 0xFFFF ? c : static_cast<char16_t>(m);
  }
  char16_t first = 0;
  int shift = 0;
  const bool plain = IsPlainAsciiShift(ascii, first, shift);
  const std::size_t n = text.size();
  char16_t* p = text.data();
  std::size_t i = 0;
  while (i < n) {
    if (plain && i + kBlock <= n && BlockIsAscii(p + i)) {
      ShiftAsciiBlock(p + i, first, shift);
      i += kBlock;
      continue;
    }
    // A pair may end one unit past the block.
    for (const std::size_t end = std::min(n, i + kBlock); i < end;) i = MapOne(p, n, i, ascii, map);
  }
}

std::wint_t Lower(std::wint_t c) { return std::towlower(c); }
std::wint_t Upper(std::wint_t c) { return std::towupper(c); }

}  // namespace

char32_t LowerChar(char32_t c) { return MapChar(c, Lower); }
char32_t UpperChar(char32_t c) { return MapChar(c, Upper); }

void LowerInPlace(Text& text) { MapInPlace(text, Lower); }
void UpperInPlace(Text& text) { MapInPlace(text, Upper); }

Text ToLower(TextView text) {
  Text out(text);
  LowerInPlace(out);
  return out;
}

Text ToUpper(TextView text) {
  Text out(text);
  UpperInPlace(out);
  return out;
}

}  // namespace molvek
