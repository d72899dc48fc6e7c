/*
 * Checks that only round parentheses are counted, whatever their order, and that the counts become
 * a report with exact spacing and CRLF breaks. A table sends each text through CountBrackets and
 * its result on to BracketReport; two further tests cover large counts and the order of the
 * alphabet's letters.
 */
#include "workbench/text/brackets.h"

#include "workbench/text/alphabet.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct BracketCase {
  const char* name;
  Text text;
  std::int64_t left;
  std::int64_t right;
  Text report;
};
void PrintTo(const BracketCase& c, std::ostream* os) { *os << c.name; }

class CountBracketsTable : public ::testing::TestWithParam<BracketCase> {};

TEST_P(CountBracketsTable, CountsParenthesesAndReports) {
  const BracketCase& c = GetParam();
  const BracketCounts counts = CountBrackets(c.text);
  EXPECT_EQ(counts.left, c.left);
  EXPECT_EQ(counts.right, c.right);
  EXPECT_EQ(BracketReport(counts), c.report);
}

// The balance is left minus right. A minus sign takes the place of the blank after the colon: 0 -
// 1 gives "Balance:-1", 2 - 1 gives "Balance: 1".
INSTANTIATE_TEST_SUITE_P(
    Cases, CountBracketsTable,
    ::testing::Values(
        BracketCase{"unbalanced", u"f(a(b)", 2, 1, u"( : 2\r\n) : 1\r\n---------\r\nBalance: 1"},
        BracketCase{"order_does_not_matter", u")(", 1, 1, u"( : 1\r\n) : 1\r\n---------\r\nBalance: 0"},
        BracketCase{"negative_balance", u"a)", 0, 1, u"( : 0\r\n) : 1\r\n---------\r\nBalance:-1"},
        BracketCase{"selection_like_prefix", u"((a", 2, 0, u"( : 2\r\n) : 0\r\n---------\r\nBalance: 2"},
        BracketCase{"square_and_curly_ignored", u"[{a}](x)", 1, 1, u"( : 1\r\n) : 1\r\n---------\r\nBalance: 0"},
        BracketCase{"empty", u"", 0, 0, u"( : 0\r\n) : 0\r\n---------\r\nBalance: 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// 70000 is past 65535, the most an unsigned 16-bit count holds.
TEST(CountBrackets, HasNoSixteenBitLimit) {
  const Text text = Text(70000, u'(') + Text(5, u')');
  const BracketCounts counts = CountBrackets(text);
  EXPECT_EQ(counts.left, 70000);
  EXPECT_EQ(counts.Balance(), 69995);
  EXPECT_EQ(BracketReport(counts), u"( : 70000\r\n) : 5\r\n---------\r\nBalance: 69995");
}

TEST(AlphabetLetters, PairsEachCapitalWithItsSmallLetter) {
  const TextView letters = AlphabetLetters();
  // Stops here on a wrong size, since the loop reads up to index 51.
  ASSERT_EQ(letters.size(), 52u);
  for (std::size_t i = 0; i < 26; ++i) {
    EXPECT_EQ(letters[2 * i], u'A' + i) << i;
    EXPECT_EQ(letters[2 * i + 1], u'a' + i) << i;
  }
}

}  // namespace
}  // namespace molvek
