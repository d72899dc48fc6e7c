/*
 * Checks removing empty lines, stripping blanks at line ends and numbering lines, first on
 * hand-worked tables and then on random texts. For the random texts each rule is written a second
 * time in a direct form, and both forms must agree. In the first two rules only the pair CR LF
 * ends a line; a lone CR or LF is ordinary text there.
 */
#include "workbench/text/line_cleanup.h"

#include "tests/text/random_text.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct CleanupCase {
  const char* name;
  Text text;
  Text result;
};
void PrintTo(const CleanupCase& c, std::ostream* os) { *os << c.name; }
// GoogleTest builds the test's name from this, so within a table each name must be unique and hold
// only letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<CleanupCase>& info) { return info.param.name; }

class RemoveEmptyLinesTable : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(RemoveEmptyLinesTable, HalvesEachRunOfBreaks) {
  EXPECT_EQ(RemoveEmptyLines(GetParam().text), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveEmptyLinesTable,
    ::testing::Values(CleanupCase{"two_breaks", u"a\r\n\r\nb", u"a\r\nb"},
                      CleanupCase{"three_breaks", u"a\r\n\r\n\r\nb", u"a\r\n\r\nb"},
                      CleanupCase{"four_breaks", u"a\r\n\r\n\r\n\r\nb", u"a\r\n\r\nb"},
                      CleanupCase{"five_breaks", u"a\r\n\r\n\r\n\r\n\r\nb", u"a\r\n\r\n\r\nb"},
                      CleanupCase{"leading_single_break_stays", u"\r\na", u"\r\na"},
                      CleanupCase{"leading_double_break", u"\r\n\r\na", u"\r\na"},
                      CleanupCase{"trailing_double_break", u"a\r\n\r\n", u"a\r\n"},
                      CleanupCase{"blank_line_is_not_empty", u"a\r\n \r\nb", u"a\r\n \r\nb"},
                      CleanupCase{"empty", u"", u""},
                      CleanupCase{"lone_cr_before_pair", u"a\r\r\n\r\nb", u"a\r\r\nb"},
                      CleanupCase{"lone_lf_between_breaks", u"a\r\n\n\r\nb", u"a\r\n\n\r\nb"}),
    CaseName);

class RemoveRightSpacesTable : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(RemoveRightSpacesTable, DropsBlanksBeforeEachBreakAndAtTheEnd) {
  EXPECT_EQ(RemoveRightSpaces(GetParam().text), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveRightSpacesTable,
                         ::testing::Values(CleanupCase{"two_lines", u"a  \r\nb ", u"a\r\nb"},
                                           CleanupCase{"final_break_stays", u"a \r\n", u"a\r\n"},
                                           CleanupCase{"line_of_blanks_empties", u"a\r\n   \r\nb", u"a\r\n\r\nb"},
                                           CleanupCase{"tab_stays", u"a\t\r\nb", u"a\t\r\nb"},
                                           CleanupCase{"blank_before_tab_stays", u"a \t", u"a \t"},
                                           CleanupCase{"leading_blanks_stay", u"  a", u"  a"},
                                           CleanupCase{"only_blanks", u"   ", u""}, CleanupCase{"empty", u"", u""},
                                           CleanupCase{"blank_before_lone_cr_stays", u"a \rb \r\n", u"a \rb\r\n"},
                                           CleanupCase{"blank_before_lone_lf_stays", u"a \nb", u"a \nb"}),
                         CaseName);

class NumberLinesTable : public ::testing::TestWithParam<CleanupCase> {};

TEST_P(NumberLinesTable, PutsTheNumberBeforeEachLine) {
  EXPECT_EQ(NumberLines(GetParam().text), GetParam().result);
}

// Each line becomes blank, number, blank, line and break, and the last one gets its break even if
// the text had none. A break at the very end opens no further line, so an a followed by two breaks
// makes two lines, the second one empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberLinesTable,
    ::testing::Values(
        CleanupCase{"two_lines", u"a\r\nb", u" 1 a\r\n 2 b\r\n"},
        CleanupCase{"empty_line_keeps_number", u"a\r\n\r\n", u" 1 a\r\n 2 \r\n"}, CleanupCase{"empty", u"", u""},
        CleanupCase{"single_line", u"x", u" 1 x\r\n"},
        CleanupCase{"tenth_line_unpadded", u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nten",
                    u" 1 1\r\n 2 2\r\n 3 3\r\n 4 4\r\n 5 5\r\n 6 6\r\n 7 7\r\n 8 8\r\n 9 9\r\n 10 ten\r\n"},
        // "a\rbc" counts two lines: the whole piece, then an empty one.
        CleanupCase{"lone_cr_counts_a_line", u"a\rbc", u" 1 a\rbc\r\n 2 \r\n"}),
    CaseName);

// The rules written out directly.
Text DirectRemoveEmptyLines(Text text) {
  // Searching on from at + 2 steps over the break just kept, so it cannot pair with the next one.
  // With four breaks after a, the pair at 1 leaves three, the pair at 3 leaves two, and the search
  // from 5 finds no more. A run of n breaks thus ends as half of n, rounded up.
  for (std::size_t at = text.find(u"\r\n\r\n"); at != Text::npos; at = text.find(u"\r\n\r\n", at + 2)) {
    text.replace(at, 4, u"\r\n");
  }
  return text;
}

Text DirectRemoveRightSpaces(TextView text) {
  Text out;
  std::size_t from = 0;
  while (true) {
    const std::size_t br = text.find(u"\r\n", from);
    Text piece(text.substr(from, br == TextView::npos ? TextView::npos : br - from));
    while (!piece.empty() && piece.back() == u' ') piece.pop_back();
    out += piece;
    // The last piece has no break after it but is trimmed all the same before the return.
    if (br == TextView::npos) return out;
    out += u"\r\n";
    from = br + 2;
  }
}

Text DirectNumberLines(TextView text) {
  Text out;
  // Lines count from 1. The splitting comes from CountLines and GetLine, so this checks
  // NumberLines against them and not against a separate notion of a line.
  for (std::int64_t i = 1; i <= CountLines(text); ++i) {
    const std::string n = std::to_string(i);
    out += u" " + Text(n.begin(), n.end()) + u" " + GetLine(text, i) + u"\r\n";
  }
  return out;
}

TEST(LineCleanup, AgreesWithTheRulesOnRandomTexts) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20000; ++round) {
    const Text text = testing::RandomText(rng, u"a \r\n\r\n\r\n\t", 16);
    ASSERT_EQ(RemoveEmptyLines(text), DirectRemoveEmptyLines(text)) << "round " << round;
    ASSERT_EQ(RemoveRightSpaces(text), DirectRemoveRightSpaces(text)) << "round " << round;
    ASSERT_EQ(NumberLines(text), DirectNumberLines(text)) << "round " << round;
  }
}

TEST(LineCleanup, HasNoSixteenBitLimit) {
  // A double break 40,000 characters after the previous one is still found.
  const Text far = u"\r\n\r\n" + Text(40000, u'x') + u"\r\n\r\ny";
  EXPECT_EQ(RemoveEmptyLines(far), u"\r\n" + Text(40000, u'x') + u"\r\ny");

  // Line numbers above 32767 would not fit a signed 16-bit integer. The last numbered line, made
  // of blank, 40000, blank, x and break, takes 1 + 5 + 1 + 1 + 2 = 10 units, which is the tail
  // compared below.
  Text many;
  for (int i = 0; i < 40000; ++i) many += u"x\r\n";
  const Text numbered = NumberLines(many);
  EXPECT_EQ(numbered.substr(numbered.size() - 10), u" 40000 x\r\n");
  EXPECT_EQ(numbered.substr(0, 5), u" 1 x\r");
}

}  // namespace
}  // namespace molvek
