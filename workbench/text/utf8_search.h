// Letter case and search on the UTF-8 bytes of a text, for the byte forms of
// the operations (byte_lines.h) and find: the characters one at a time (the
// text layer's own small copy of the codec's steps, for valid UTF-8 only),
// the case mappings of letter_case.h into UTF-8, and a search for a fixed
// string of bytes.
//
//   LowerUtf8("\xC3\x89COLE", out) gives "\xC3\xA9cole" and true
#pragma once

#include "workbench/text/letter_case.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace molvek {

// The length of the UTF-8 sequence its lead byte starts (valid UTF-8).
inline std::size_t Utf8LeadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// The code point of the valid sequence of `length` bytes at p.
inline char32_t Utf8CodePointAt(const unsigned char* p, std::size_t length) {
  switch (length) {
    case 1: return p[0];
    case 2: return (char32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3: return (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
      return (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
             (p[3] & 0x3F);
  }
}

// Writes `c` in UTF-8; returns how many bytes it took.
inline std::size_t PutUtf8CodePoint(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Maps the letter case of UTF-8 with LowerChar or UpperChar, the mappings of
// ToLower and ToUpper: ASCII through a table made of it (sixteen bytes at a
// time when the table moves only the 26 letters by 32), other characters
// through their last mappings.
class Utf8CaseMapper {
 public:
  using CharMap = char32_t (*)(char32_t);
  explicit Utf8CaseMapper(CharMap map = LowerChar);

  // The mapped text into `lowered` (replaced); true when every character
  // kept its length in bytes.
  bool Map(std::string_view text, std::string& lowered);

 private:
  // Maps the leading run of ASCII bytes (plain table); returns its length.
  std::size_t MapAsciiRun(const unsigned char* p, std::size_t n, char* out) const;

  char32_t MapOne(char32_t c) {
    Slot& slot = slots_[c % kSlots];
    if (slot.from != c) slot = {c, map_(c)};
    return slot.to;
  }

  static constexpr std::size_t kSlack = 32;
  static constexpr std::size_t kSlots = 64;
  struct Slot {
    char32_t from = 0;  // 0 is ASCII, never asked for: an empty slot
    char32_t to = 0;
  };
  CharMap map_;
  std::array<char32_t, 128> ascii_{};
  char shift_from_ = 'A';
  bool plain_ = true;
  std::array<Slot, kSlots> slots_{};
};

// The first occurrence of a fixed string of bytes: candidates filtered on its
// first and last bytes sixteen at a time, then compared. (A common first
// byte, 'o' of "omega", makes a plain find compare at nearly every byte.)
// A text that makes it compare too much (aaa...ab against aaa...) is
// finished with a Boyer-Moore search, so it stays linear.
class ByteFinder {
 public:
  explicit ByteFinder(std::string_view key) : key_(key) {}

  // Index of the first occurrence at or after `from`, or npos; the empty key is found at `from`.
  [[nodiscard]] std::size_t Find(std::string_view text, std::size_t from = 0) const;

 private:
  [[nodiscard]] std::size_t FindBoyerMoore(std::string_view text, std::size_t from) const;

  std::string_view key_;
};

// Whether valid UTF-8 `text` holds `key` (valid UTF-8, not empty) anywhere:
// with `ignore_case`, whether ToLower of the text holds ToLower of the key,
// both lowered a block at a time.
[[nodiscard]] bool Utf8Holds(std::string_view text, std::string_view key, bool ignore_case);

// The UTF-8 of ToLower of the text of valid UTF-8 `text`, into `lowered`
// (replaced); true when every character kept its length in bytes, so that a
// position in `lowered` is the same position in `text`.
bool LowerUtf8(std::string_view text, std::string& lowered);

}  // namespace molvek
