// Long texts take the eight-units-at-a-time path for ASCII runs: it must
// give what mapping one character at a time gives, on every mix.
#include "tests/test_locale.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/utf16.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

namespace molvek {
namespace {

class LetterCaseBlocks : public testing::Test {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The plain mapping that the block path is compared with. A surrogate pair goes through the map as
// one code point and is written back as two units, which relies on its mapping staying above
// U+FFFF; a lone surrogate is copied unchanged.
Text OneByOne(TextView text, char32_t (*map)(char32_t)) {
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const char32_t m = map(CodePoint(c, text[i + 1]));
      out += HighSurrogate(m);
      out += LowSurrogate(m);
      ++i;
    } else {
      out += IsSurrogate(c) ? c : static_cast<char16_t>(map(c));
    }
  }
  return out;
}

TEST_F(LetterCaseBlocks, AgreeWithOneCharacterAtATime) {
  std::mt19937 rng(99);
  // The signs @, [, ` and { stand right beside A to Z and a to z in ASCII, so a letter range that
  // is one too wide shows up. U+007F and U+0080 lie on either side of ASCII's end.
  const std::u16string_view pieces[] = {u"ABCXYZ@[`{",   u"abcxyz",     u"0189 \r\n\t",  u"\u00C9\u00E9\u0152",
                                        u"\u03A3\u03C3", u"\U00010400", u"~\u007F\u0080"};
  for (int round = 0; round < 300; ++round) {
    Text text;
    for (std::size_t n = rng() % 60; n > 0; --n) text += pieces[rng() % std::size(pieces)];
    ASSERT_EQ(ToLower(text), OneByOne(text, LowerChar)) << "round " << round;
    ASSERT_EQ(ToUpper(text), OneByOne(text, UpperChar)) << "round " << round;
  }
}

TEST_F(LetterCaseBlocks, LowersOnlyThePartGiven) {
  Text text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ \u00C9";
  // Units 3 to 22 are D to W. Twenty is two blocks of eight and four over, so the tail must stop
  // in time as well.
  LowerInPlace(std::span<char16_t>(text.data() + 3, 20));
  EXPECT_EQ(text, u"ABCdefghijklmnopqrstuvwXYZ \u00C9");
}

}  // namespace
}  // namespace molvek
