/*
 * Checks helpers that act on a piece of selected text: a position summary, swapping two words,
 * reversing by character or by group, and vetting a typed group size. Apart from the summary, each
 * helper runs over a table of named cases, and a case holds the input with its expected result.
 * ReverseText and ReverseGroups share one table, because groups of one character must give the
 * same result as a plain reversal.
 */
#include "workbench/text/selection_ops.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

TEST(SelectionData, GivesStartEndAndLength) {
  EXPECT_EQ(SelectionData(2, 3), u"Selection: P1 = 2, P2 = 5, L = 3");
  EXPECT_EQ(SelectionData(4, 0), u"Selection: P1 = 4, P2 = 4, L = 0");
  EXPECT_EQ(SelectionData(0, 0), u"Selection: P1 = 0, P2 = 0, L = 0");
  // P2 is the start plus the length, so it lies just behind the selection. 5000000000 + 40000 does
  // not fit in 32 bits, so this line fails if either position is narrowed.
  EXPECT_EQ(SelectionData(5000000000, 40000), u"Selection: P1 = 5000000000, P2 = 5000040000, L = 40000");
}

struct OneStringCase {
  // Becomes the suffix of the test's name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* name;
  Text in;
  Text out;
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name on a
// failure instead of the struct's raw bytes.
void PrintTo(const OneStringCase& c, std::ostream* os) { *os << c.name; }

class SwapTwoWordsTable : public testing::TestWithParam<OneStringCase> {};

TEST_P(SwapTwoWordsTable, Swaps) { EXPECT_EQ(SwapTwoWords(GetParam().in), GetParam().out); }

// Only blanks separate words here. When there are exactly two words, the blanks around them go and
// one blank is left between; otherwise the text comes back untouched, blanks included.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapTwoWordsTable,
    testing::Values(OneStringCase{"two_words", u"hello world", u"world hello"},
                    OneStringCase{"blanks_around_and_between", u"  hello   world ", u"world hello"},
                    OneStringCase{"one_word_unchanged", u"  hello ", u"  hello "},
                    OneStringCase{"three_words_unchanged", u" a b  c ", u" a b  c "},
                    OneStringCase{"empty", u"", u""}, OneStringCase{"only_blanks", u"   ", u"   "},
                    OneStringCase{"tab_is_part_of_a_word", u"a\tb c", u"c a\tb"},
                    OneStringCase{"line_break_is_part_of_a_word", u"a\r\nb c", u"c a\r\nb"}),
    [](const auto& info) { return std::string(info.param.name); });

class ReverseTextTable : public testing::TestWithParam<OneStringCase> {};

TEST_P(ReverseTextTable, Reverses) {
  EXPECT_EQ(ReverseText(GetParam().in), GetParam().out);
  EXPECT_EQ(ReverseGroups(GetParam().in, 1), GetParam().out);
}

// CR and LF are reversed like other characters, so a line break comes out as LF CR.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReverseTextTable,
    testing::Values(OneStringCase{"abc", u"abc", u"cba"}, OneStringCase{"line_break", u"a\r\nb", u"b\n\ra"},
                    OneStringCase{"empty", u"", u""},
                    // A character beyond the 16-bit range is a surrogate pair: it stays whole.
                    OneStringCase{"surrogate_pair_stays_whole", u"a\U0001F600b", u"b\U0001F600a"},
                    OneStringCase{"two_pairs", u"\U0001F600\U0001F601", u"\U0001F601\U0001F600"},
                    OneStringCase{"lone_surrogates_kept", Text{u'x', 0xDC00, 0xD800, u'y'},
                                  Text{u'y', 0xD800, 0xDC00, u'x'}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroupsCase {
  const char* name;
  Text in;
  std::int64_t n;
  Text out;
};
void PrintTo(const GroupsCase& c, std::ostream* os) { *os << c.name; }

class ReverseGroupsTable : public testing::TestWithParam<GroupsCase> {};

TEST_P(ReverseGroupsTable, ReversesTheGroups) {
  EXPECT_EQ(ReverseGroups(GetParam().in, GetParam().n), GetParam().out);
}

// Groups are counted from the front, so the short one is the last and moves to the start:
// ab|cd|ef|g gives g|ef|cd|ab. Order inside a group stays. A surrogate pair fills one place of a
// group.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReverseGroupsTable,
    testing::Values(GroupsCase{"pairs_last_short", u"abcdefg", 2, u"gefcdab"},
                    GroupsCase{"threes", u"abcdef", 3, u"defabc"},
                    GroupsCase{"n_is_length", u"abcdef", 6, u"abcdef"},
                    GroupsCase{"n_beyond_length", u"abcdef", 123456789, u"abcdef"},
                    GroupsCase{"twelves", u"abcdefghijklmnopqrstuvwxyz", 12, u"yzmnopqrstuvwxabcdefghijkl"},
                    GroupsCase{"empty", u"", 3, u""},
                    GroupsCase{"pair_counts_as_one", u"a\U0001F600bcd", 2, u"dbca\U0001F600"}),
    [](const auto& info) { return std::string(info.param.name); });

struct AnswerCase {
  const char* name;
  Text answer;
  std::optional<std::int64_t> n;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class GroupSizeAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(GroupSizeAnswer, IsCheckedAgainstTheDigitRun) {
  EXPECT_EQ(AcceptGroupSize(GetParam().answer), GetParam().n);
}

// Accepted answers are unbroken pieces of 123456789, which is why 12 and 345 pass while 10, 11 and
// 21 give nullopt although they are positive numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupSizeAnswer,
    testing::Values(AnswerCase{"default_2", u"2", 2}, AnswerCase{"one", u"1", 1}, AnswerCase{"nine", u"9", 9},
                    AnswerCase{"twelve", u"12", 12}, AnswerCase{"run_345", u"345", 345},
                    AnswerCase{"longest_run", u"123456789", 123456789}, AnswerCase{"zero", u"0", std::nullopt},
                    AnswerCase{"ten", u"10", std::nullopt}, AnswerCase{"eleven", u"11", std::nullopt},
                    AnswerCase{"from_zero", u"0123", std::nullopt}, AnswerCase{"falling", u"21", std::nullopt},
                    AnswerCase{"blank_before", u" 2", std::nullopt}, AnswerCase{"letter", u"a", std::nullopt},
                    AnswerCase{"empty", u"", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
