// Letter case and search on the UTF-8 bytes of a text, for the byte forms of
// the operations (byte_lines.h) and find: the characters one at a time (the
// steps of unicode/utf8.h, which the codec takes too), the case mappings of
// letter_case.h into UTF-8, and a search for a fixed string of bytes.
//
//   LowerUtf8("\xC3\x89COLE", out) gives "\xC3\xA9cole" and true
#pragma once

#include "unicode/utf8.h"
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
