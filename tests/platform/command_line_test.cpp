/*
 * Checks both directions of the command-line conversion: QuoteArgument turns one argument into
 * text that reads back as that argument, and SplitArguments takes a line apart. Two tables give
 * exact results for each direction, a third suite joins quoted arguments and splits them again,
 * and a last test puts the program in front. The tables fix the spelling, so a different but
 * equally readable quoting fails there, while the round trip asks just that the arguments survive.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct QuoteCase {
  const char* name;
  std::u16string argument;
  std::u16string quoted;
};
// GoogleTest finds this overload by its argument's type and shows the case's name in a failure,
// not the bytes of the struct.
void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.name; }

class QuoteArgumentTable : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteArgumentTable, QuotesForTheCRuntime) {
  EXPECT_EQ(QuoteArgument(GetParam().argument), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteArgumentTable,
    ::testing::Values(QuoteCase{"plain_stays", u"C:\\Docs\\report.txt", u"C:\\Docs\\report.txt"},
                      QuoteCase{"backslashes_without_quotes_stay", u"\\\\server\\share\\", u"\\\\server\\share\\"},
                      QuoteCase{"empty_is_a_pair_of_quotes", u"", u"\"\""},
                      QuoteCase{"blank", u"C:\\My Docs", u"\"C:\\My Docs\""},
                      QuoteCase{"tab", u"a\tb", u"\"a\tb\""},
                      QuoteCase{"closing_backslash_doubled", u"C:\\My Docs\\", u"\"C:\\My Docs\\\\\""},
                      QuoteCase{"two_closing_backslashes", u"a b\\\\", u"\"a b\\\\\\\\\""},
                      QuoteCase{"quote_escaped", u"say \"hi\"", u"\"say \\\"hi\\\"\""},
                      QuoteCase{"quote_alone", u"\"", u"\"\\\"\""},
                      QuoteCase{"backslash_before_quote", u"a\\\"b", u"\"a\\\\\\\"b\""},
                      QuoteCase{"backslashes_inside_stay", u"a \\b\\c", u"\"a \\b\\c\""},
                      QuoteCase{"not_ascii", u"caf\u00E9 \u8868", u"\"caf\u00E9 \u8868\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
  const char* name;
  std::u16string line;
  std::vector<std::u16string> arguments;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitArgumentsTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgumentsTable, ReadsTheLineAsTheCRuntimeDoes) {
  EXPECT_EQ(SplitArguments(GetParam().line), GetParam().arguments);
}

// An even run of backslashes before a quote gives half of them, and the quote opens or closes; an
// odd run gives half, rounded down, and a literal quote. So three backslashes and a quote after a
// give a\" and open nothing, and the next blank ends the argument. In four quotes in a row the
// first opens, the middle two give one quote and the last closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitArgumentsTable,
    ::testing::Values(
        SplitCase{"empty_line", u"", {}}, SplitCase{"blanks_only", u" \t  ", {}},
        SplitCase{"blanks_and_tabs_separate", u"  a\tb   c ", {u"a", u"b", u"c"}},
        SplitCase{"empty_quotes_are_an_empty_argument", u"\"\" a\"\"b \"x\"y \\\"z", {u"", u"ab", u"xy", u"\"z"}},
        SplitCase{"quotes_keep_blanks", u"-a \"b c\"  \"\td\"", {u"-a", u"b c", u"\td"}},
        SplitCase{"quoted_part_inside_a_word", u"pre\"fix x\"post", {u"prefix xpost"}},
        SplitCase{"backslashes_not_before_a_quote_are_literal",
                  u"C:\\a\\b\\ \\\\server\\x",
                  {u"C:\\a\\b\\", u"\\\\server\\x"}},
        SplitCase{"two_backslashes_and_a_quote_give_one_and_open", u"a\\\\\"b c\"", {u"a\\b c"}},
        SplitCase{"three_backslashes_and_a_quote_give_one_and_a_quote", u"a\\\\\\\"b c", {u"a\\\"b", u"c"}},
        SplitCase{"four_backslashes_and_a_quote_give_two_and_open", u"\"a\\\\\\\\\" b", {u"a\\\\", u"b"}},
        SplitCase{"closing_backslash_of_a_quoted_folder",
                  u"\"C:\\My Docs\\\\\" next",
                  {u"C:\\My Docs\\", u"next"}},
        SplitCase{"backslashes_before_a_blank_are_literal", u"a\\\\ b", {u"a\\\\", u"b"}},
        SplitCase{"double_quote_inside_quotes_is_a_quote_and_stays_inside", u"\"a\"\"b c\" d", {u"a\"b c", u"d"}},
        SplitCase{"three_quotes_inside_quotes", u"\"\"\"\" x", {u"\"", u"x"}},
        SplitCase{"unclosed_quote_runs_to_the_end", u"a \"b c", {u"a", u"b c"}},
        SplitCase{"shell_characters_are_plain", u"$HOME `id` *.txt a;b", {u"$HOME", u"`id`", u"*.txt", u"a;b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever QuoteArgument makes of a list, SplitArguments gives back.
class QuoteThenSplit : public ::testing::TestWithParam<std::vector<std::u16string>> {};

TEST_P(QuoteThenSplit, GivesBackEachArgument) {
  std::u16string line;
  // The blank also follows the last argument, so this relies on a trailing blank adding no empty
  // argument.
  for (const std::u16string& argument : GetParam()) line += QuoteArgument(argument) + u' ';
  EXPECT_EQ(SplitArguments(line), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lists, QuoteThenSplit,
                         ::testing::Values(std::vector<std::u16string>{},
                                           std::vector<std::u16string>{u"", u" ", u"\t"},
                                           std::vector<std::u16string>{u"C:\\My Docs\\", u"a b\\\\", u"\\"},
                                           std::vector<std::u16string>{u"say \"hi\"", u"\"", u"a\\\"b"},
                                           std::vector<std::u16string>{u"caf\u00E9 \u8868", u"x\ny"}));

TEST(WindowsCommandLine, QuotesTheProgramAndEachArgument) {
  EXPECT_EQ(WindowsCommandLine(u"C:\\Program Files\\MOLVEK\\Dirshow.exe", {u"C:\\My Docs\\"}),
            u"\"C:\\Program Files\\MOLVEK\\Dirshow.exe\" \"C:\\My Docs\\\\\"");
  // The program is quoted even without a blank in its path, while a plain argument such as a stays
  // bare. With no arguments the line ends at the closing quote.
  EXPECT_EQ(WindowsCommandLine(u"C:\\x.exe", {}), u"\"C:\\x.exe\"");
  EXPECT_EQ(WindowsCommandLine(u"C:\\x.exe", {u"", u"a"}), u"\"C:\\x.exe\" \"\" a");
}

}  // namespace
}  // namespace molvek
