/*
 * Checks how a text is divided into lines: counting them, fetching one by number, and walking
 * through them in order, along with a search for the last occurrence of a string. Tables fix the
 * results of the counting and fetching functions on small texts, above all around a lone CR or LF.
 * The walker is then compared with those two functions on random texts, so the tables are the
 * ground the random test stands on. The last test repeats the checks on more than 32,767 lines.
 */
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace molvek {
namespace {

struct CountCase {
  const char* name;
  Text text;
  std::int64_t lines;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountLinesTable : public testing::TestWithParam<CountCase> {};

TEST_P(CountLinesTable, GivesTheLineCount) { EXPECT_EQ(CountLines(GetParam().text), GetParam().lines); }

// The count is the number of CRs, plus one when more than one unit follows the last CR. "a\r\nb"
// has LF and b behind it, so 1 + 1 = 2, and "a\rbc" gives 2 in the same way, whereas "a\rb" has a
// single unit there and stays at 1. A non-empty text without a CR is one line.
INSTANTIATE_TEST_SUITE_P(Cases, CountLinesTable,
                         testing::Values(CountCase{"empty", u"", 0}, CountCase{"a", u"a", 1},
                                         CountCase{"ab", u"ab", 1}, CountCase{"a_crlf", u"a\r\n", 1},
                                         CountCase{"a_crlf_b", u"a\r\nb", 2},
                                         CountCase{"a_crlf_b_crlf", u"a\r\nb\r\n", 2},
                                         CountCase{"a_crlf_crlf", u"a\r\n\r\n", 2}, CountCase{"crlf", u"\r\n", 1},
                                         CountCase{"crlf_crlf", u"\r\n\r\n", 2}, CountCase{"lone_cr", u"\r", 1},
                                         CountCase{"a_cr_b", u"a\rb", 1}, CountCase{"a_cr_bc", u"a\rbc", 2},
                                         CountCase{"a_lf_b", u"a\nb", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GetLineCase {
  const char* name;
  Text text;
  std::int64_t n;
  Text line;
};
void PrintTo(const GetLineCase& c, std::ostream* os) { *os << c.name; }

class GetLineTable : public testing::TestWithParam<GetLineCase> {};

TEST_P(GetLineTable, GivesThePiece) { EXPECT_EQ(GetLine(GetParam().text, GetParam().n), GetParam().line); }

INSTANTIATE_TEST_SUITE_P(
    Cases, GetLineTable,
    testing::Values(GetLineCase{"empty_1", u"", 1, u""}, GetLineCase{"empty_2", u"", 2, u""},
                    GetLineCase{"a_0", u"a", 0, u"a"}, GetLineCase{"a_negative", u"a\r\nb", -5, u"a"},
                    GetLineCase{"a_1", u"a", 1, u"a"}, GetLineCase{"a_2", u"a", 2, u""},
                    GetLineCase{"a_crlf_1", u"a\r\n", 1, u"a"}, GetLineCase{"a_crlf_2", u"a\r\n", 2, u""},
                    GetLineCase{"a_crlf_3", u"a\r\n", 3, u""}, GetLineCase{"a_crlf_b_2", u"a\r\nb", 2, u"b"},
                    GetLineCase{"a_crlf_b_3", u"a\r\nb", 3, u""},
                    GetLineCase{"empty_line_2", u"a\r\n\r\nb", 2, u""},
                    GetLineCase{"empty_line_3", u"a\r\n\r\nb", 3, u"b"},
                    GetLineCase{"lone_cr_stays", u"a\rb", 1, u"a\rb"},
                    GetLineCase{"lone_cr_bc_2", u"a\rbc", 2, u""}, GetLineCase{"cr_cr_lf", u"x\r\r\ny", 2, u"y"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count from its parts, for any parts: at the largest CR count it stays there.
struct GivenCase {
  const char* name;
  std::int64_t crs;
  bool empty;
  std::int64_t after_last_cr;
  std::int64_t lines;
};
void PrintTo(const GivenCase& c, std::ostream* os) { *os << c.name; }

class CountLinesGivenTable : public testing::TestWithParam<GivenCase> {};

TEST_P(CountLinesGivenTable, CountsFromTheParts) {
  const GivenCase& c = GetParam();
  EXPECT_EQ(CountLinesGiven(c.crs, c.empty, c.after_last_cr), c.lines);
}

constexpr std::int64_t kLargestCount = std::numeric_limits<std::int64_t>::max();

// One unit behind the last CR is taken for its LF and adds nothing; two units add a line, so 3
// becomes 4. At the largest count that addition would overflow a signed integer, which is
// undefined behaviour.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountLinesGivenTable,
    testing::Values(GivenCase{"empty", 0, true, 0, 0}, GivenCase{"no_cr", 0, false, 0, 1},
                    GivenCase{"one_after_the_cr", 3, false, 1, 3}, GivenCase{"two_after_the_cr", 3, false, 2, 4},
                    GivenCase{"largest_and_two_after", kLargestCount, false, 2, kLargestCount},
                    GivenCase{"largest_and_none_after", kLargestCount, false, 0, kLargestCount}),
    [](const auto& info) { return std::string(info.param.name); });

// Positions are 1-based and 0 means not found. In "aaa" the last "aa" starts at 2, overlapping the
// one at 1.
TEST(LastIndexOf, Examples) {
  EXPECT_EQ(LastIndexOf(u"a b c", u" "), 4);
  EXPECT_EQ(LastIndexOf(u"abc", u" "), 0);
  EXPECT_EQ(LastIndexOf(u"", u" "), 0);
  EXPECT_EQ(LastIndexOf(u"aaa", u"aa"), 2);
  EXPECT_EQ(LastIndexOf(u"ab", u"abc"), 0);
  EXPECT_EQ(LastIndexOf(u"abc", u"abc"), 1);
}

// Next hands out views and returns false at the end; each view is copied into a Text so that the
// result can be compared with GetLine's strings.
std::vector<Text> Walk(TextView text) {
  std::vector<Text> lines;
  LineWalker walker(text);
  for (TextView line; walker.Next(line);) lines.emplace_back(line);
  return lines;
}

TEST(LineWalker, GivesTheLinesOfTheExamples) {
  using L = std::vector<Text>;
  EXPECT_EQ(Walk(u"a\r\nb"), (L{u"a", u"b"}));
  EXPECT_EQ(Walk(u"a\r\n"), (L{u"a"}));
  EXPECT_EQ(Walk(u"a\r\n\r\n"), (L{u"a", u""}));
  EXPECT_EQ(Walk(u"\r\n"), (L{u""}));
  EXPECT_EQ(Walk(u""), (L{}));
  EXPECT_EQ(Walk(u"x"), (L{u"x"}));
  EXPECT_EQ(Walk(u"a\rbc"), (L{u"a\rbc", u""}));
}

// The walker must agree with GetLine(1..CountLines) on every text, lone CR
// and LF included: compare on many random texts of those characters.
TEST(LineWalker, AgreesWithGetLineOnRandomTexts) {
  std::mt19937 rng(20261220);
  const char16_t alphabet[] = {u'a', u'b', u'\r', u'\n', u' '};
  for (int round = 0; round < 5000; ++round) {
    Text text(rng() % 12, u'a');
    // The 5 must match the size of the alphabet. Lengths run from 0 to 11, short enough for CR and
    // LF to meet often in either order, and the empty text is included.
    for (auto& c : text) c = alphabet[rng() % 5];
    std::vector<Text> expected;
    for (std::int64_t i = 1; i <= CountLines(text); ++i) expected.push_back(GetLine(text, i));
    ASSERT_EQ(Walk(text), expected) << "round " << round;
  }
}

TEST(LineModel, HasNoSixteenBitLimit) {
  Text text;
  for (int i = 0; i < 40000; ++i) text += u"x\r\n";
  text += u"last";
  EXPECT_EQ(CountLines(text), 40001);
  EXPECT_EQ(GetLine(text, 40001), u"last");
  EXPECT_EQ(GetLine(text, 33000), u"x");
  // Count is asked before the first Next and must already give the total for the whole text:
  // 40,000 lines with breaks and the last one without.
  LineWalker walker(text);
  EXPECT_EQ(walker.Count(), 40001);
}

}  // namespace
}  // namespace molvek
