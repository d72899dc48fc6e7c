// The UTF-8 and UTF-16 kernel: the length of a sequence against the table of
// well-formed sequences, each code point written and read back both ways,
// and the runs of ASCII a block at a time against a plain loop.
#include "fuzz/fuzz_input.h"
#include "unicode/utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace molvek::fuzz {
namespace {

// The length of the well-formed sequence at p by the table of the Unicode
// standard (Table 3-7), 0 when none starts there.
std::size_t TableSequenceLength(const unsigned char* p, std::size_t n) {
  // Testing k < n first makes a sequence cut off by the end of the input fail instead of reading
  // past it.
  auto in = [&](std::size_t k, int lo, int hi) { return k < n && p[k] >= lo && p[k] <= hi; };
  const int b0 = p[0];
  if (b0 < 0x80) return 1;
  // A lead byte of 0x80 to 0xC1 matches no branch and ends at the final 0: it is a continuation
  // byte, or 0xC0 or 0xC1, which could only begin an overlong form of ASCII.
  if (b0 >= 0xC2 && b0 <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  // The raised lower bounds shut out overlong forms: E0 9F BF would be U+07FF, which fits in two
  // bytes, so after E0 the second byte starts at A0.
  const int lo1 = b0 == 0xE0 ? 0xA0 : b0 == 0xF0 ? 0x90 : 0x80;
  // The lowered upper bounds shut out surrogates and values past U+10FFFF: ED A0 80 would be
  // U+D800, and F4 90 80 80 would be U+110000.
  const int hi1 = b0 == 0xED ? 0x9F : b0 == 0xF4 ? 0x8F : 0xBF;
  if (b0 >= 0xE0 && b0 <= 0xEF) return in(1, lo1, hi1) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (b0 >= 0xF0 && b0 <= 0xF4) return in(1, lo1, hi1) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

void CheckSequences(const unsigned char* p, std::size_t n) {
  // Every offset is tried, not just character starts, so stray continuation bytes and cut-off
  // tails are compared too. For C3 A9, offset 0 gives 2 and offset 1 gives 0, which skips the
  // round trip below.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t length = Utf8SequenceLength(p + i, n - i);
    CheckEqual(length, TableSequenceLength(p + i, n - i), "Utf8SequenceLength against the table");
    if (length == 0) continue;
    const char32_t c = Utf8CodePoint(p + i, length);
    unsigned char again[4];
    CheckEqual(static_cast<std::size_t>(PutUtf8(c, again) - again), length, "PutUtf8 writes the same length");
    CheckEqual(std::string(reinterpret_cast<const char*>(again), length),
               std::string(reinterpret_cast<const char*>(p + i), length), "PutUtf8 writes the same bytes");
  }
  CheckEqual(
      AsciiPrefix(p, n),
      [&] {
        std::size_t k = 0;
        while (k < n && p[k] < 0x80) ++k;
        return k;
      }(),
      "AsciiPrefix against a plain loop");
}

void CheckCodePoint(char32_t c) {
  // Surrogates lie inside the range the caller draws from but have no well-formed UTF-8, so they
  // are passed over; noncharacters are still checked.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
  unsigned char bytes[4];
  const std::size_t length = static_cast<std::size_t>(PutUtf8(c, bytes) - bytes);
  CheckEqual(Utf8SequenceLength(bytes, length), length, "a written code point is one sequence");
  Check(Utf8CodePoint(bytes, length) == c, "a written code point reads back");
  char16_t units[2];
  const std::size_t count = static_cast<std::size_t>(PutUtf16(c, units) - units);
  CheckEqual(count, c >= 0x10000 ? std::size_t{2} : std::size_t{1}, "PutUtf16's length");
  const Utf16Character back = Utf16CharacterAt(units, 0, count);
  Check(back.code_point == c && back.units == count, "PutUtf16 reads back");
}

void CheckUnits(std::u16string_view text) {
  // Utf8Length is what PutUtf8Of writes, unit by unit, either way with noncharacters.
  for (const Noncharacters mode : {Noncharacters::kKeep, Noncharacters::kReplace}) {
    // Three bytes a unit is the most needed: a single unit takes up to three, and a surrogate pair
    // takes four for its two units.
    std::vector<unsigned char> out(text.size() * 3 + 4);
    unsigned char* end = out.data();
    for (std::size_t i = 0; i < text.size();) {
      // The call returns the index of the next unread unit and moves `end` past the bytes it
      // wrote, so `end` carries the total across the loop.
      const std::size_t next = PutUtf8Of(text.data(), i, text.size(), end, mode);
      Check(next > i && next <= text.size(), "PutUtf8Of moves on within the text");
      i = next;
    }
    const std::size_t written = static_cast<std::size_t>(end - out.data());
    CheckEqual(Utf8Length(text, mode), written, "Utf8Length against PutUtf8Of");
    for (std::size_t i = 0; i < written;) {
      const std::size_t length = Utf8SequenceLength(out.data() + i, written - i);
      // This must hold for lone surrogates in the text as well, in both modes.
      Check(length > 0, "PutUtf8Of writes valid UTF-8");
      if (mode == Noncharacters::kReplace) {
        Check(!IsNoncharacter(Utf8CodePoint(out.data() + i, length)), "no noncharacter left");
      }
      i += length;
    }
  }
  // The ASCII blocks: NarrowAscii stops at most seven short of the run.
  std::size_t run = 0;
  while (run < text.size() && text[run] < 0x80) ++run;
  // The filler 0xEE is not ASCII, so a byte that is counted as narrowed but was never written
  // fails the comparison below.
  std::vector<unsigned char> narrow(text.size() + 1, 0xEE);
  const std::size_t narrowed = NarrowAscii(text.data(), text.size(), narrow.data());
  // For a run of 20 units, any count from 13 to 20 passes.
  Check(narrowed <= run && run - narrowed <= 7, "NarrowAscii stops at most seven short of the run's end");
  for (std::size_t i = 0; i < narrowed; ++i) Check(narrow[i] == text[i], "NarrowAscii's bytes");
  std::vector<char16_t> wide(run);
  WidenAscii(narrow.data(), wide.data(), narrowed);
  for (std::size_t i = 0; i < narrowed; ++i) Check(wide[i] == text[i], "WidenAscii gives the units back");
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For D83D DE00 only index 1 splits the pair; index 0 has no unit before it, so it must give
    // false.
    CheckEqual(SplitsSurrogatePair(text, i),
               i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF && text[i] >= 0xDC00 && text[i] <= 0xDFFF,
               "SplitsSurrogatePair");
  }
}

}  // namespace
}  // namespace molvek::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvek::fuzz;
  FuzzedDataProvider provider(data, size);
  // The code point is drawn before the branch, so each input checks one whichever way the rest of
  // its bytes is used.
  CheckCodePoint(provider.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF));
  if (provider.ConsumeBool()) {
    CheckUnits(DrawText(provider, 4096));
  } else {
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    CheckSequences(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }
  return 0;
}
