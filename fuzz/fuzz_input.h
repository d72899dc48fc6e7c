// What the fuzz targets share: texts drawn from the fuzzer's bytes, biased to
// the units the text layer treats apart (CR, LF, blanks, tabs, letters with
// another case, surrogate halves, noncharacters), and the check that stops a
// run with both sides of a disagreement shown.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace molvek::fuzz {

// A drawn text reads the fuzzer's bytes as plain text where it can, so that a
// seed file is a text to read: a printable ASCII byte is itself, TAB, LF and
// CR are themselves, and the other control bytes stand for the units the text
// layer treats apart (letters whose other case has another length or none,
// surrogate halves, noncharacters, separators). 0x7F ends the text; a byte
// from 0x80 up takes the next two bytes as any unit at all.
inline constexpr std::array<char16_t, 32> kControlUnits{
    0x0000,          0x00E9 /* é */,
    0x00C9 /* É */,  0x0130 /* İ */,
    0x0131 /* ı */,  0x00DF /* ß */,
    0x1E9E /* ẞ */,  0x03A3 /* Σ */,
    0x03C2 /* ς */,  u'\t',
    u'\n',           0x212A /* Kelvin */,
    0x01C5 /* Dž */, u'\r',
    0xD83D,          0xDE00 /* the halves of U+1F600 */,
    0xD801,          0xDC28 /* the halves of U+10428, a letter */,
    0xFFFF,          0xFDD0 /* noncharacters */,
    0xFFFD,          0xFEFF,
    0x2028,          0x00A0,
    0x3000,          0xE000,
    0x0080,          0xFB00 /* ﬀ */,
    0x0345,          0x00B5 /* µ */,
    0x0049 /* I */,  0x0069 /* i */};

inline std::u16string DrawText(FuzzedDataProvider& data, std::size_t max_units) {
  std::u16string text;
  while (text.size() < max_units && data.remaining_bytes() > 0) {
    // From the front of the data, as the bytes of a file are read (the
    // numbers of an input come from its back).
    std::uint8_t b = 0;
    data.ConsumeData(&b, 1);
    if (b == 0x7F) break;  // the end of this text
    if (b >= 0x80) {
      std::uint8_t unit[2] = {0, b};
      data.ConsumeData(unit, 2);
      text.push_back(static_cast<char16_t>((unit[0] << 8) | unit[1]));
    } else if (b < 0x20) {
      text.push_back(kControlUnits[b]);
    } else {
      text.push_back(b);
    }
  }
  return text;
}

// The text with each lone surrogate made U+FFFD: a text that UTF-8 holds.
inline std::u16string WellFormed(std::u16string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      text[i] = 0xFFFD;
    }
  }
  return text;
}

// Whether a text holds no lone surrogate, so that UTF-8 holds it exactly.
inline bool IsWellFormed(std::u16string_view text) { return WellFormed(std::u16string(text)) == text; }

inline void PrintUnits(const char* name, std::u16string_view text) {
  std::fprintf(stderr, "%s (%zu units):", name, text.size());
  for (char16_t u : text) std::fprintf(stderr, " %04X", static_cast<unsigned>(u));
  std::fprintf(stderr, "\n");
}
inline void PrintBytes(const char* name, std::string_view bytes) {
  std::fprintf(stderr, "%s (%zu bytes):", name, bytes.size());
  for (unsigned char b : bytes) std::fprintf(stderr, " %02X", static_cast<unsigned>(b));
  std::fprintf(stderr, "\n");
}
inline void Print(const char* name, std::u16string_view text) { PrintUnits(name, text); }
inline void Print(const char* name, std::string_view bytes) { PrintBytes(name, bytes); }
inline void Print(const char* name, long long n) { std::fprintf(stderr, "%s: %lld\n", name, n); }

// Stops the run (libFuzzer keeps the input) when `what` is false.
inline void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Stops the run when the two sides differ, showing both.
template <typename A, typename B>
void CheckEqual(const A& got, const B& expected, const char* what) {
  if (got == expected) return;
  Print("got", got);
  Print("expected", expected);
  Check(false, what);
}

// The case mappings follow the C library's locale; the programs take the
// user's, which here is C.UTF-8 so that letters beyond ASCII have a case.
inline void UseUtf8Locale() { std::setlocale(LC_ALL, "C.UTF-8"); }

}  // namespace molvek::fuzz
