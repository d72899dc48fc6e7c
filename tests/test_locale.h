// The locale that tests of letter case run in: C.UTF-8 where the C library
// has it (Linux); elsewhere the user's (Windows, whose C library has no
// C.UTF-8 and maps only ASCII letters in the C locale). Where the user's
// ANSI code page is UTF-8, Windows' C library keeps the C locale's case
// rules, so the user's language with code page 1252 stands in (its wide
// character case mapping doesn't depend on the code page).
#pragma once

#include "workbench/text/utf16.h"

#include <algorithm>
#include <clocale>
#include <string_view>

namespace molvek {

inline void UseCaseTestLocale() {
  if (std::setlocale(LC_ALL, "C.UTF-8") != nullptr) return;
  std::setlocale(LC_ALL, "");
  if (std::string_view(std::setlocale(LC_CTYPE, nullptr)) == "C") std::setlocale(LC_CTYPE, ".1252");
}

// Whether the C library maps the case of letters beyond U+FFFF: not where
// wchar_t has 16 bits (Windows), so those letters keep their case there.
inline constexpr bool kCaseMapsAstralLetters = sizeof(wchar_t) >= 4;

// Whether the case of `text` depends on a letter beyond U+FFFF that this C
// library can't map: a test of its case is then skipped.
inline bool NeedsAstralCase(std::u16string_view text) {
  return !kCaseMapsAstralLetters &&
         std::any_of(text.begin(), text.end(), [](char16_t c) { return IsSurrogate(c); });
}

}  // namespace molvek
