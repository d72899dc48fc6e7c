// The system's code page on Windows: the ANSI code page. The cases name the
// code page they hold for; the others are skipped, and the Wine runner runs
// these tests under a Western (1252), a Cyrillic (1251) and a Japanese (932)
// locale.
#include "platform/codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/windows_api.h"

namespace molvek {
namespace {

#define SKIP_UNLESS_CODE_PAGE(page)                                                   \
  do {                                                                                \
    if (GetACP() != (page)) {                                                         \
      GTEST_SKIP() << "for code page " << (page) << ", this system has " << GetACP(); \
    }                                                                                 \
  } while (false)

struct ReadCase {
  const char* name;
  UINT code_page;
  std::string bytes;
  std::u16string text;
  bool round_trips;  // RoundTripsUnchanged: writing the text gives the bytes back
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class AnsiRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AnsiRead, DecodesWithTheAnsiCodePage) {
  const ReadCase& c = GetParam();
  SKIP_UNLESS_CODE_PAGE(c.code_page);
  EXPECT_EQ(DetectEncoding(c.bytes), Encoding::kAnsiCodePage);
  EXPECT_EQ(DecodeText(c.bytes), c.text);
  EXPECT_EQ(DecodeAs(c.bytes, Encoding::kAnsiCodePage), c.text);
  EXPECT_EQ(DecodedLength(c.bytes, Encoding::kAnsiCodePage), c.text.size());
  EXPECT_EQ(RoundTripsUnchanged(c.bytes), c.round_trips);
  if (c.round_trips) {
    EXPECT_EQ(EncodeText(c.text), c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiRead,
    ::testing::Values(
        ReadCase{"cp1252_accents_and_euro", 1252, "caf\xE9 \xE0 la \x80\r\n", u"caf\u00E9 \u00E0 la \u20AC\r\n",
                 true},
        ReadCase{"cp1252_unassigned_bytes_kept", 1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D",
                 true},
        ReadCase{"cp1252_utf8_bytes_are_not_utf8_here", 1252, "\xC3\xA9", u"\u00C3\u00A9", true},
        ReadCase{"cp1252_lone_cr_and_lf", 1252, "a\rb\nc\r\n", u"a\rb\nc\r\n", true},
        ReadCase{"cp1251_cyrillic", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0",
                 u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440", true},
        ReadCase{"cp932_kanji_with_backslash_byte", 932, "\x95\x5C\x8E\xA6 a\\b", u"\u8868\u793A a\\b", true},
        ReadCase{"cp932_halfwidth_katakana", 932, "\xB1\xB2", u"\uFF71\uFF72", true},
        ReadCase{"cp932_lone_lead_byte_at_the_end", 932, std::string("ab\x95", 3), u"ab\u30FB", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  UINT code_page;
  std::u16string text;
  std::string bytes;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class AnsiWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(AnsiWrite, EncodesWithTheAnsiCodePage) {
  const WriteCase& c = GetParam();
  SKIP_UNLESS_CODE_PAGE(c.code_page);
  EXPECT_EQ(EncodeText(c.text), c.bytes);
}

// A character the code page lacks is written as '?', never as a look-alike
// that means something else (a fullwidth percent sign as '%', a macron 'a'
// as 'a').
INSTANTIATE_TEST_SUITE_P(
    Cases, AnsiWrite,
    ::testing::Values(WriteCase{"cp1252_letters", 1252, u"Caf\u00E9 \u20AC\r\n", "Caf\xE9 \x80\r\n"},
                      WriteCase{"cp1252_missing_character", 1252, u"\u4E2D", "?"},
                      WriteCase{"cp1252_no_look_alike_percent", 1252, u"100\uFF05", "100?"},
                      WriteCase{"cp1252_no_look_alike_letter", 1252, u"\u0101", "?"},
                      WriteCase{"cp1251_cyrillic", 1251, u"\u041C\u0438\u0440", "\xCC\xE8\xF0"},
                      WriteCase{"cp1251_missing_accent", 1251, u"\u00E9", "?"},
                      WriteCase{"cp932_kanji", 932, u"\u8868\u793A", "\x95\x5C\x8E\xA6"},
                      WriteCase{"cp932_missing_character", 932, u"\u00E9", "?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiWrite, WritesACharacterBeyondTheCodePageAsQuestionMarks) {
  if (GetACP() == CP_UTF8) GTEST_SKIP() << "UTF-8 holds every character";
  // One or two, as the system counts the surrogate pair.
  EXPECT_THAT(EncodeText(u"a\U0001F600b"), ::testing::MatchesRegex("a\\?\\??b"));
}

// Where the ANSI code page is UTF-8 (a locale without an 8-bit code page, or
// Windows set to "Use Unicode UTF-8"), the Linux rules hold: UTF-8, and
// Windows-1252 for bytes that aren't UTF-8, so no byte is lost.
TEST(Utf8AnsiCodePage, ReadsUtf8AndOtherBytesAsWindows1252) {
  SKIP_UNLESS_CODE_PAGE(CP_UTF8);
  EXPECT_EQ(DetectEncoding("caf\xC3\xA9"), Encoding::kUtf8);
  EXPECT_EQ(DecodeText("caf\xC3\xA9 \xF0\x9F\x98\x80\r\n"), u"caf\u00E9 \U0001F600\r\n");
  EXPECT_TRUE(RoundTripsUnchanged("caf\xC3\xA9"));
  EXPECT_EQ(DetectEncoding("caf\xE9 \x80"), Encoding::kWindows1252);
  EXPECT_EQ(DecodeText("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
  EXPECT_FALSE(RoundTripsUnchanged("caf\xE9"));
  EXPECT_EQ(EncodeText(u"caf\u00E9 \U0001F600"), "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(CharacterBoundaryBefore("a\xC3\xA9", 0, 2, DetectEncoding("a\xC3\xA9")), 1u);
}

struct BoundaryCase {
  const char* name;
  UINT code_page;
  std::string bytes;
  std::size_t from;
  std::size_t to;
  std::size_t cut;
};
void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class AnsiBoundaries : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(AnsiBoundaries, NeverSplitADoubleByteCharacter) {
  const BoundaryCase& c = GetParam();
  SKIP_UNLESS_CODE_PAGE(c.code_page);
  EXPECT_EQ(CharacterBoundaryBefore(c.bytes, c.from, c.to, Encoding::kAnsiCodePage), c.cut);
}

// "a", then 表 (0x95 0x5C) and 示 (0x8E 0xA6), then "b".
const std::string kKanji =
    "a\x95\x5C\x8E\xA6"
    "b";

INSTANTIATE_TEST_SUITE_P(Cases, AnsiBoundaries,
                         ::testing::Values(BoundaryCase{"cp1252_any_byte", 1252, "\xE9\xE9\xE9", 0, 2, 2},
                                           BoundaryCase{"cp932_between_characters", 932, kKanji, 0, 3, 3},
                                           BoundaryCase{"cp932_inside_a_character", 932, kKanji, 0, 4, 3},
                                           BoundaryCase{"cp932_second_byte_looks_like_a_backslash", 932, kKanji, 1,
                                                        2, 3},
                                           BoundaryCase{"cp932_the_end", 932, kKanji, 3, 6, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Texts over the pieces the conversions take (16 MB, codec_win.cpp), with
// characters that straddle a piece's end, come through whole.
struct BigCase {
  const char* name;
  UINT code_page;
  std::string head;  // before the repeated character, to shift it across the piece's end
  std::string character;
  std::u16string head_text;
  char16_t unit;
};
void PrintTo(const BigCase& c, std::ostream* os) { *os << c.name; }

class AnsiBigText : public ::testing::TestWithParam<BigCase> {};

TEST_P(AnsiBigText, GoesThroughInPieces) {
  const BigCase& c = GetParam();
  SKIP_UNLESS_CODE_PAGE(c.code_page);
  constexpr std::size_t kCharacters = (std::size_t{1} << 24) + 1000;
  std::string bytes = c.head;
  bytes.reserve(c.head.size() + kCharacters * c.character.size());
  for (std::size_t i = 0; i < kCharacters; ++i) bytes += c.character;
  std::u16string text = c.head_text;
  text.append(kCharacters, c.unit);
  const std::u16string decoded = DecodeText(bytes);
  ASSERT_EQ(decoded.size(), text.size());
  EXPECT_TRUE(decoded == text);
  EXPECT_TRUE(EncodeText(text) == bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnsiBigText,
                         ::testing::Values(BigCase{"cp1252", 1252, "", "\xE9", u"", u'\u00E9'},
                                           BigCase{"cp932_shifted_by_one", 932, "a", "\x95\x5C", u"a", u'\u8868'}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
