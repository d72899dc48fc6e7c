// molvek-text remove-all-repeated-lines and extract-column: their options,
// their usage errors, and a source bigger than one piece read.
#include "tests/cli/cli_support.h"
#include "tests/test_locale.h"

#include "cli/command.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace molvek::cli::testing {
namespace {

// Checks remove-all-repeated-lines and extract-column with small table-driven cases, then with a
// changed locale, rejected arguments and a source of several megabytes. Every test goes through
// RunCli, and the inputs use CR LF between lines.
class CliRepeatsAndColumns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliRepeatsAndColumns, WritesTheResultWithNothingAdded) {
  const RunCase& c = GetParam();
  ExpectWroteOnly(RunCli(c.args, c.input), c.out);
}

// The first of several equal lines stays, in its original place. A line with too few fields still
// yields an empty line, so output lines keep step with the source: column 2 of "d" is blank, while
// "\te" gives "e" because its empty first field counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliRepeatsAndColumns,
    ::testing::Values(
        RunCase{"all_repeats", {"remove-all-repeated-lines"}, "b\r\na\r\nB\r\nb\r\na", "b\r\na\r\nB\r\n"},
        RunCase{"all_repeats_any_case",
                {"remove-all-repeated-lines", "--ignore-case"},
                "b\r\na\r\nB\r\nb",
                "b\r\na\r\n"},
        RunCase{"all_repeats_empty_source", {"remove-all-repeated-lines"}, "", ""},
        RunCase{"column_tab_by_default", {"extract-column", "2"}, "a\tb\tc\r\nd\r\n\te", "b\r\n\r\ne\r\n"},
        RunCase{"column_separator", {"extract-column", "3", "--separator", ";"}, "1;2;3;4\r\n5;6", "3\r\n\r\n"},
        RunCase{"column_long_separator", {"extract-column", "2", "--separator", "<>"}, "a<>b<>c", "b\r\n"},
        RunCase{"column_number_with_blanks", {"extract-column", " 1 "}, "x\ty", "x\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two lines are the same word in small and capital accented letters, so they are equal only if
// case folding goes beyond ASCII.
TEST(CliRepeatsAndColumns, IgnoreCaseFollowsTheUsersLocale) {
  UseCaseTestLocale();
  const Result r =
      RunCli({"remove-all-repeated-lines", "--ignore-case"}, "\xC3\xA9t\xC3\xA9\r\n\xC3\x89T\xC3\x89");
  // The locale belongs to the whole process, so it is put back before the check, or later tests
  // would run under it.
  std::setlocale(LC_ALL, "C");
  ExpectWroteOnly(r, "\xC3\xA9t\xC3\xA9\r\n");
}

TEST(CliRepeatsAndColumns, RefusesABadColumnOrAnEmptySeparator) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"extract-column", "0"},
                                             {"extract-column", "two"},
                                             {"extract-column", "-1"},
                                             {"extract-column"},
                                             {"extract-column", "1", "--separator", ""},
                                             {"remove-all-repeated-lines", "x"}}) {
    ExpectUsageLine(RunCli(args, "a\tb\r\n"));
  }
  // The message quotes the rejected argument as it was typed.
  EXPECT_NE(RunCli({"extract-column", "0"}, "").err.find("N must be a whole number of at least 1: '0'"),
            std::string::npos);
}

// The column goes through the source a piece at a time: a line that straddles
// a piece's end must come out as a whole line would.
TEST(CliRepeatsAndColumns, ColumnOfASourceOfManyPieces) {
  std::string source;
  std::string expected;
  // The padding of 0 to 96 x's varies the line lengths, so line ends fall at shifting offsets. For
  // i = 98 the line is "k98,v98x" and the expected column "v98x".
  for (int i = 0; source.size() < (std::size_t{3} << 20); ++i) {
    source += "k" + std::to_string(i) + ",v" + std::to_string(i) +
              std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
    expected += "v" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
  }
  const Result r = RunCli({"extract-column", "2", "--separator", ","}, source);
  EXPECT_EQ(r.status, kRan);
  // EXPECT_EQ would print both huge strings on a mismatch.
  EXPECT_TRUE(r.out == expected) << "the column differs from the one a whole reading gives";
}

}  // namespace
}  // namespace molvek::cli::testing
