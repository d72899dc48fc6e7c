#include "workbench/text/letter_case.h"
#include "tests/test_locale.h"
#include "workbench/text/utf16.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

namespace molvek {
namespace {

class LetterCase : public testing::Test {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(LetterCase, MapsAsciiAndAccentedLetters) {
  EXPECT_EQ(ToLower(u"GOOD Day \u00C0\u00C9\u0152"), u"good day \u00E0\u00E9\u0153");
  EXPECT_EQ(ToUpper(u"good day \u00E0\u00E9\u03B1"), u"GOOD DAY \u00C0\u00C9\u0391");
  EXPECT_EQ(ToUpper(u"a\r\nb\rc\nd 1,2;"), u"A\r\nB\rC\nD 1,2;");
}

TEST_F(LetterCase, NeverChangesTheLength) {
  // German sharp s has the two-letter upper case SS: it stays.
  EXPECT_EQ(ToUpper(u"stra\u00DFe"), u"STRA\u00DFE");
  // An astral letter maps as one character (Deseret), where the C library
  // maps such letters; elsewhere it stays as it is.
  EXPECT_EQ(ToLower(u"\U00010400"), kCaseMapsAstralLetters ? u"\U00010428" : u"\U00010400");
  // A lone surrogate is left alone.
  const Text lone(1, char16_t(0xD801));
  EXPECT_EQ(ToUpper(lone), lone);
}

// Long texts go through 32-unit blocks of ASCII: mixed blocks, a pair that
// straddles a block's end and a lone surrogate must map as one at a time.
TEST_F(LetterCase, BlocksAgreeWithOneCharacterAtATime) {
  const char16_t pieces[][3] = {u"a", u"Z", u"\u00E9", u"\u00C9", u" ", u"\r", u"\U00010400", u"\U00010428"};
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    Text text;
    const std::size_t length = rng() % 200;
    while (text.size() < length) text += pieces[rng() % std::size(pieces)];
    if (rng() % 4 == 0) text.insert(rng() % (text.size() + 1), 1, char16_t(0xD801));  // a lone surrogate
    Text upper, lower;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        const char32_t cp = CodePoint(c, text[i + 1]);
        for (auto [out, mapped] : {std::pair{&upper, UpperChar(cp)}, std::pair{&lower, LowerChar(cp)}}) {
          out->push_back(HighSurrogate(mapped));
          out->push_back(LowSurrogate(mapped));
        }
        ++i;
      } else {
        upper.push_back(static_cast<char16_t>(UpperChar(c)));
        lower.push_back(static_cast<char16_t>(LowerChar(c)));
      }
    }
    ASSERT_EQ(ToUpper(text), upper) << "round " << round;
    ASSERT_EQ(ToLower(text), lower) << "round " << round;
  }
}

}  // namespace
}  // namespace molvek
