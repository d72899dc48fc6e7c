/*
 * Checks sentence case and title case on UTF-16 text. Tables give fixed inputs and results; then
 * the same rules, restated one character at a time in the Direct functions, must agree with the
 * real ones on random texts, and a last test uses inputs longer than a signed 16-bit index can
 * reach. Letter mapping depends on the process-wide C locale, so the fixtures share one base that
 * sets it before each test and puts "C" back afterwards.
 */
#include "workbench/text/transforms_case.h"

#include "tests/test_locale.h"
#include "tests/text/random_text.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <clocale>

namespace molvek {
namespace {

// Letter case follows the locale; these tests run in C.UTF-8.
class InUtf8Locale : public ::testing::Test {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

struct CaseCase {
  const char* name;
  Text text;
  Text result;
};
void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.name; }
std::string CaseName(const ::testing::TestParamInfo<CaseCase>& info) { return info.param.name; }

// The parameter comes in through WithParamInterface because TestWithParam derives from Test
// itself, and together with InUtf8Locale that would give the class two Test bases.
class SentenceCaseTable : public InUtf8Locale, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(SentenceCaseTable, RaisesEachLineStartAndLowersTheRest) {
  if (NeedsAstralCase(GetParam().text)) {
    GTEST_SKIP() << "the C library here maps no letter beyond U+FFFF";
  }
  EXPECT_EQ(SentenceCase(GetParam().text), GetParam().result);
}

// The first character of a line is raised even if it is a blank, so the X after three blanks is
// lowered like the rest. Each counted line gets CR LF: xY CR bc counts as two, and the result ends
// in two breaks, the second for the empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SentenceCaseTable,
    ::testing::Values(CaseCase{"worked_example", u"hELLO wORLD\r\n\r\n   X", u"Hello world\r\n\r\n   x\r\n"},
                      CaseCase{"one_line_gains_a_break", u"abc", u"Abc\r\n"}, CaseCase{"empty", u"", u""},
                      CaseCase{"final_break_adds_no_line", u"aB\r\n", u"Ab\r\n"},
                      CaseCase{"only_blanks_stay", u"  \r\nx", u"  \r\nX\r\n"},
                      CaseCase{"accented", u"\u00E9COLE \u00C9T\u00C9", u"\u00C9cole \u00E9t\u00E9\r\n"},
                      CaseCase{"lone_lf_stays_inside", u"aB\nCD", u"Ab\ncd\r\n"},
                      // "a\rbc" counts two lines, the second empty (the line model).
                      CaseCase{"lone_cr_gives_an_empty_line", u"xY\rbc", u"Xy\rbc\r\n\r\n"},
                      CaseCase{"digit_first", u"1ST", u"1st\r\n"},
                      CaseCase{"astral_first_letter", u"\U00010428\U00010400", u"\U00010400\U00010428\r\n"}),
    CaseName);

class SentenceCaseLineTable : public InUtf8Locale, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(SentenceCaseLineTable, RaisesTheFirstCharacterOnly) {
  EXPECT_EQ(SentenceCaseLine(GetParam().text), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, SentenceCaseLineTable,
                         ::testing::Values(CaseCase{"mixed", u"gOOD DAY", u"Good day"},
                                           CaseCase{"empty", u"", u""}, CaseCase{"blanks", u"   ", u"   "},
                                           CaseCase{"leading_blank_not_skipped", u" aBC", u" abc"},
                                           CaseCase{"tab_first", u"\tX", u"\tx"}),
                         CaseName);

class TitleCaseTable : public InUtf8Locale, public ::testing::WithParamInterface<CaseCase> {};

TEST_P(TitleCaseTable, RaisesAfterEachBreaker) {
  if (NeedsAstralCase(GetParam().text)) {
    GTEST_SKIP() << "the C library here maps no letter beyond U+FFFF";
  }
  EXPECT_EQ(TitleCase(GetParam().text), GetParam().result);
}

// Only the character before a letter decides. In it's CR x neither the apostrophe nor the CR is a
// breaker, so s and x stay small; after one CR LF it is the LF that raises the t of two.
INSTANTIATE_TEST_SUITE_P(Cases, TitleCaseTable,
                         ::testing::Values(CaseCase{"never_lowers", u"hello wORLD", u"Hello WORLD"},
                                           CaseCase{"brackets", u"x(y)z", u"X(Y)Z"},
                                           CaseCase{"semicolon_no_breaker", u"a;b", u"A;b"},
                                           CaseCase{"line_feed_breaks", u"one\r\ntwo", u"One\r\nTwo"},
                                           CaseCase{"tab_no_breaker", u"a\tb", u"A\tb"},
                                           CaseCase{"every_breaker", u"a b,c.d-e)f(g=h\ni", u"A B,C.D-E)F(G=H\nI"},
                                           CaseCase{"cr_apostrophe_no_breaker", u"it's\rx", u"It's\rx"},
                                           CaseCase{"runs_of_breakers", u"--a  b", u"--A  B"},
                                           CaseCase{"empty", u"", u""},
                                           CaseCase{"accented", u"\u00E9t\u00E9 \u00E0", u"\u00C9t\u00E9 \u00C0"},
                                           CaseCase{"astral_after_blank", u"a \U00010428", u"A \U00010400"}),
                         CaseName);

// The rules written out directly, one character at a time.
Text DirectSentenceCaseLine(TextView line) {
  // This also catches the empty line, for which the search returns npos too, so line[0] below has
  // a character to read.
  if (line.find_first_not_of(u' ') == TextView::npos) return Text(line);
  Text out(1, static_cast<char16_t>(UpperChar(line[0])));
  for (char16_t c : line.substr(1)) out.push_back(static_cast<char16_t>(LowerChar(c)));
  return out;
}

Text DirectSentenceCase(TextView text) {
  Text out;
  // Lines are numbered from 1 and the last one is included. The break is added to each line
  // whether or not the text had one there, so abc gives Abc CR LF; an empty text must count zero
  // lines to give an empty result.
  for (std::int64_t i = 1; i <= CountLines(text); ++i) out += DirectSentenceCaseLine(GetLine(text, i)) + u"\r\n";
  return out;
}

Text DirectTitleCase(TextView text) {
  const Text breakers = Text(u" ,.-)(=") + u'\n';
  Text out(text);
  for (std::size_t j = 0; j < out.size(); ++j) {
    // The character before may already have been raised in out, which does not matter since no
    // breaker is a letter. Working on single char16_t units, this cannot state the rule for a
    // letter beyond U+FFFF, which takes two.
    if (j == 0 || breakers.find(out[j - 1]) != Text::npos) out[j] = static_cast<char16_t>(UpperChar(out[j]));
  }
  return out;
}

using CaseButtons = InUtf8Locale;

TEST_F(CaseButtons, AgreeWithTheRulesOnRandomTexts) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 20000; ++round) {
    const Text text = testing::RandomText(rng, testing::kTrickyCharacters, 12);
    ASSERT_EQ(SentenceCase(text), DirectSentenceCase(text)) << "round " << round;
    ASSERT_EQ(TitleCase(text), DirectTitleCase(text)) << "round " << round;
  }
}

TEST_F(CaseButtons, TitleCaseOfLongAsciiTextsAgreesWithTheRules) {
  // Long runs of ASCII go through blocks; letters next to the ends of a-z
  // (` and {) and every breaker stand at every place of a block.
  std::mt19937 rng(31);
  for (int round = 0; round < 3000; ++round) {
    const Text text = testing::RandomText(rng, u"az`{AZ ,.-)(=\n\r\t';x", 300);
    ASSERT_EQ(TitleCase(text), DirectTitleCase(text)) << "round " << round;
  }
}

TEST_F(CaseButtons, HaveNoSixteenBitLimit) {
  // A breaker and a letter far beyond 32,767 characters, and 40,000 lines.
  Text text(40000, u'x');
  // The blank lands at index 40000 and the y at 40001, so the check on the last character fails if
  // positions wrap or stop at 32,767.
  text += u" y";
  EXPECT_EQ(TitleCase(text).back(), u'Y');

  Text lines;
  for (int i = 0; i < 40000; ++i) lines += u"aB\r\n";
  const Text sentence = SentenceCase(lines);
  ASSERT_EQ(sentence.size(), lines.size());
  EXPECT_EQ(sentence.substr(sentence.size() - 4), u"Ab\r\n");
}

}  // namespace
}  // namespace molvek
