// The one-character steps of UTF-8 and UTF-16 that the codec and the panes'
// stored form share, over every code point and every short byte sequence.
#include "unicode/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace molvek {
namespace {

// PutUtf8 returns the address just past the last byte it wrote, so the distance from the start of
// `bytes` is the length. Four bytes hold the longest encoding, that of a code point from 0x10000
// up.
std::string Utf8Of(char32_t c) {
  unsigned char bytes[4];
  return std::string(reinterpret_cast<const char*>(bytes), PutUtf8(c, bytes) - bytes);
}

std::size_t SequenceLength(const std::string& bytes) {
  return Utf8SequenceLength(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool IsSurrogateCode(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

TEST(Utf8, KnownCharacters) {
  EXPECT_EQ(Utf8Of(U'a'), "a");
  EXPECT_EQ(Utf8Of(0xE9), "\xC3\xA9");
  EXPECT_EQ(Utf8Of(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(Utf8Of(0x1F600), "\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8Of(0x10FFFF), "\xF4\x8F\xBF\xBF");
}

// Every scalar value: its bytes have the length of its range, read back as
// it, and sort as the code points do.
TEST(Utf8, EveryCodePointRoundTripsInOrder) {
  // Empty sorts below the one NUL byte of code point 0, so the first comparison holds too.
  std::string previous;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (IsSurrogateCode(c)) continue;
    const std::string bytes = Utf8Of(c);
    const std::size_t expected = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    ASSERT_EQ(bytes.size(), expected) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(SequenceLength(bytes), expected) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(Utf8CodePoint(reinterpret_cast<const unsigned char*>(bytes.data()), expected), c)
        << std::hex << static_cast<unsigned>(c);
    // std::string compares bytes as unsigned even where char is signed, so 7F sorts below C2 80,
    // the encoding of 0x80.
    ASSERT_LT(previous, bytes) << std::hex << static_cast<unsigned>(c);
    previous = bytes;

    char16_t units[2];
    const std::size_t count = static_cast<std::size_t>(PutUtf16(c, units) - units);
    ASSERT_EQ(count, c < 0x10000 ? 1u : 2u) << std::hex << static_cast<unsigned>(c);
    const Utf16Character back = Utf16CharacterAt(units, 0, count);
    ASSERT_EQ(back.code_point, c) << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(back.units, count) << std::hex << static_cast<unsigned>(c);
  }
}

// A sequence is valid exactly when it is the encoding of a scalar value:
// every 2- and 3-byte sequence, and 4-byte ones around the edges of the
// continuation range.
TEST(Utf8, ValidExactlyWhenCanonical) {
  // Decides validity without Utf8SequenceLength, by decoding and encoding again: C1 BF carries the
  // bits of 0x7F, whose own encoding is the single byte 7F, so the bytes differ and the form is
  // overlong.
  auto canonical = [](const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const char32_t c = Utf8CodePoint(p, bytes.size());
    for (std::size_t k = 1; k < bytes.size(); ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
    }
    // The range is tested before Utf8Of, so PutUtf8 and its four-byte buffer never get the
    // 0x1FFFFF that F7 BF BF BF carries. ED A0 80 carries 0xD800 and is refused by the surrogate
    // test, whatever its encoding would be.
    return c <= 0x10FFFF && !IsSurrogateCode(c) && Utf8Of(c) == bytes;
  };
  for (int b0 = 0xC0; b0 <= 0xDF; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      const std::string bytes{char(b0), char(b1)};
      ASSERT_EQ(SequenceLength(bytes) == 2, canonical(bytes)) << b0 << " " << b1;
    }
  }
  for (int b0 = 0xE0; b0 <= 0xEF; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      for (int b2 = 0; b2 < 256; ++b2) {
        const std::string bytes{char(b0), char(b1), char(b2)};
        ASSERT_EQ(SequenceLength(bytes) == 3, canonical(bytes)) << b0 << " " << b1 << " " << b2;
      }
    }
  }
  // The second byte decides both limits (F0 needs at least 90, F4 at most 8F), so it runs through
  // all values. The last two take only the edges of 80 to BF, which makes 32768 sequences instead
  // of 134 million.
  for (int b0 = 0xF0; b0 <= 0xF7; ++b0) {
    for (int b1 = 0; b1 < 256; ++b1) {
      for (int b2 : {0x7F, 0x80, 0xBF, 0xC0}) {
        for (int b3 : {0x7F, 0x80, 0xBF, 0xC0}) {
          const std::string bytes{char(b0), char(b1), char(b2), char(b3)};
          ASSERT_EQ(SequenceLength(bytes) == 4, canonical(bytes)) << b0 << " " << b1;
        }
      }
    }
  }
}

struct InvalidCase {
  const char* name;
  std::string bytes;
};

class Utf8Invalid : public testing::TestWithParam<InvalidCase> {};

TEST_P(Utf8Invalid, HasNoSequence) { EXPECT_EQ(SequenceLength(GetParam().bytes), 0u); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Invalid,
    testing::Values(InvalidCase{"stray_continuation", "\x80"}, InvalidCase{"overlong_two", "\xC1\xBF"},
                    InvalidCase{"cut_two", "\xC3"}, InvalidCase{"cut_three", "\xE2\x82"},
                    InvalidCase{"cut_four", "\xF0\x9F\x98"}, InvalidCase{"no_such_lead", "\xF5\x80\x80\x80"},
                    InvalidCase{"byte_FE", "\xFE"}, InvalidCase{"byte_FF", "\xFF"}),
    [](const testing::TestParamInfo<InvalidCase>& info) { return std::string(info.param.name); });

// Index 0 is a low half with nothing before it, 1 a high half followed by a plain letter; 3 and 4
// together are U+1F600, and 5 is a high half at the very end.
TEST(Utf8, ReadsLoneSurrogatesAsReplacement) {
  const char16_t text[] = {0xDC00, 0xD800, u'x', 0xD83D, 0xDE00, 0xD83D};
  EXPECT_EQ(Utf16CharacterAt(text, 0, 6).code_point, kReplacementCharacter);
  EXPECT_EQ(Utf16CharacterAt(text, 1, 6).code_point, kReplacementCharacter);
  EXPECT_EQ(Utf16CharacterAt(text, 3, 6).code_point, char32_t{0x1F600});
  // A pair whose low half lies at or past the end is a lone high half.
  EXPECT_EQ(Utf16CharacterAt(text, 3, 4).units, 1u);
  EXPECT_EQ(Utf16CharacterAt(text, 5, 6).code_point, kReplacementCharacter);
  // Index 4 falls between D83D and DE00. Index 1 falls between a low and a high half, the wrong
  // order for a pair, and 6 is the end of the text, with no unit after it.
  EXPECT_TRUE(SplitsSurrogatePair(std::u16string_view(text, 6), 4));
  EXPECT_FALSE(SplitsSurrogatePair(std::u16string_view(text, 6), 1));
  EXPECT_FALSE(SplitsSurrogatePair(std::u16string_view(text, 6), 6));
}

struct LengthCase {
  const char* name;
  std::u16string text;
  std::string kept;      // Noncharacters::kKeep
  std::string replaced;  // Noncharacters::kReplace
};

class Utf8OfText : public testing::TestWithParam<LengthCase> {};

// Four bytes a unit is room enough: a single unit takes at most three, and a pair replaced by
// U+FFFD twice takes six of its eight. PutUtf8Of returns the next index and moves `o` on, so `o`
// ends past the last byte written and gives the final size.
std::string Encoded(std::u16string_view text, Noncharacters noncharacters) {
  std::string out(4 * text.size(), '\0');
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  for (std::size_t i = 0; i < text.size();) i = PutUtf8Of(text.data(), i, text.size(), o, noncharacters);
  out.resize(static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out.data())));
  return out;
}

TEST_P(Utf8OfText, WritesAndCountsTheSameBytes) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(Encoded(c.text, Noncharacters::kKeep), c.kept);
  EXPECT_EQ(Encoded(c.text, Noncharacters::kReplace), c.replaced);
  EXPECT_EQ(Utf8Length(c.text, Noncharacters::kKeep), c.kept.size());
  EXPECT_EQ(Utf8Length(c.text, Noncharacters::kReplace), c.replaced.size());
}

const std::string kFFFD = "\xEF\xBF\xBD";

// Replacement works by code unit: U+1FFFF is two units, so it becomes two U+FFFD, six bytes in
// place of four. The lone halves stand low before high, so they don't join into a pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8OfText,
    testing::Values(LengthCase{"ascii_and_accents", u"a\u00E9\u20AC", "a\xC3\xA9\xE2\x82\xAC",
                               "a\xC3\xA9\xE2\x82\xAC"},
                    LengthCase{"pair", u"\U0001F600", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
                    LengthCase{"lone_halves", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, kFFFD + kFFFD,
                               kFFFD + kFFFD},
                    LengthCase{"bmp_noncharacters", u"\uFFFE\uFDD0", "\xEF\xBF\xBE\xEF\xB7\x90", kFFFD + kFFFD},
                    LengthCase{"astral_noncharacter", u"\U0001FFFF", "\xF0\x9F\xBF\xBF", kFFFD + kFFFD},
                    LengthCase{"last_noncharacter", u"x\U0010FFFE", "x\xF4\x8F\xBF\xBE", "x" + kFFFD + kFFFD}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
