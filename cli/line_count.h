// count-lines on bytes taken a block at a time, never decoded and never
// held whole.
#pragma once

#include "platform/codec.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace molvek::cli {

// CountLines of the text that the bytes given decode to, the bytes given a
// block at a time, cut anywhere:
//   LineCounter c; c.Take(a); c.Take(b);
//   c.Finish(IsValidUtf8(a + b)) == CountLines(DecodeText(a + b))
// A CR byte is a CR character in either decoding, so the CRs are counted in
// the bytes. What follows the last CR counts only as fewer than two
// characters or not: whatever the decoding, four bytes or more are at least
// two characters, and fewer are kept and measured at the end, when the whole
// input's decoding is known (one character of two or three bytes of UTF-8 is
// two or three of Windows-1252, so the bytes behind decide too).
//
// Whether the whole input is UTF-8 is rarely needed, so it is asked of the
// caller: Finish needs it only where DependsOnEncoding says so.
class LineCounter {
 public:
  void Take(std::string_view block);
  // True when the count may differ with the input's decoding.
  [[nodiscard]] bool DependsOnEncoding() const;
  // The count; `valid_utf8` (whether all the input was valid UTF-8) counts
  // only where DependsOnEncoding.
  [[nodiscard]] std::int64_t Finish(bool valid_utf8) const;

 private:
  std::int64_t crs_ = 0;
  bool empty_ = true;
  std::uint64_t after_last_cr_ = 0;  // bytes
  std::string short_tail_;           // those bytes while they are fewer than four
};

}  // namespace molvek::cli
