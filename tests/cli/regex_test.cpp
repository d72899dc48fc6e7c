// The subcommands on regular expressions: the lines that match or don't, and
// a refused pattern's message with nothing written.
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

namespace molvek::cli::testing {
namespace {

class CliRegex : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliRegex, WritesTheResultWithNothingAdded) {
  const RunCase& c = GetParam();
  ExpectWroteOnly(RunCli(c.args, c.input), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliRegex,
    ::testing::Values(
        RunCase{
            "extract_lines_matching", {"extract-lines-matching", "\\d+$"}, "ab1\r\ncd\r\nx22", "ab1\r\nx22\r\n"},
        RunCase{"extract_a_pair_whole",
                {"extract-lines-matching", "^.$"},
                "\xF0\x9D\x84\x9E\r\nab",
                "\xF0\x9D\x84\x9E\r\n"},
        RunCase{"extract_lone_lf_inside_a_line", {"extract-lines-matching", "^a.b$"}, "a\nb\r\nab", "a\nb\r\n"},
        RunCase{
            "remove_lines_matching", {"remove-lines-matching", "(?i)^a"}, "Apple\r\nkiwi\r\napple", "kiwi\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string err;
};

class CliRegexRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CliRegexRefused, WritesTheMessageAndNothingElse) {
  const RefusedCase& c = GetParam();
  const Result r = RunCli(c.args, c.input);
  ExpectUsageLine(r);
  EXPECT_EQ(r.err, "molvek-text: " + c.args[0] + ": " + c.err + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliRegexRefused,
    ::testing::Values(
        RefusedCase{"bad_pattern",
                    {"extract-lines-matching", "a)"},
                    "a",
                    "Bad pattern at position 2: unmatched closing parenthesis"},
        RefusedCase{"runaway_pattern",
                    {"remove-lines-matching", "^(a+)+$"},
                    "ok\r\naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!",
                    "The pattern was stopped: it backtracks too much (match limit exceeded)"},
        RefusedCase{"empty_pattern", {"extract-lines-matching", ""}, "a", "PATTERN must not be empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek::cli::testing
