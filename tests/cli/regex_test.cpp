// The subcommands on regular expressions: the lines that match or don't, and
// a refused pattern's message with nothing written.
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

namespace molvek::cli::testing {
namespace {

// Runs the pattern-taking subcommands through RunCli and compares what they write with fixed
// expectations. Accepted patterns go through one parameterized suite, which hands the result to
// ExpectWroteOnly, and refused ones through a second, which checks the usage error and its exact
// text. Each row's name becomes part of the gtest test name, so it must be unique within its suite
// and hold only letters, digits and underscores.
class CliRegex : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliRegex, WritesTheResultWithNothingAdded) {
  const RunCase& c = GetParam();
  ExpectWroteOnly(RunCli(c.args, c.input), c.out);
}

// Extracted lines come out ended by CR LF even when the source's last line has no break, as with
// "x22". A lone LF neither ends a line nor stops "." from matching. `find` prints a zero-based
// offset and ignores case unless --match-case is given: in "abbB", "B+" is found at 1, or at 3
// with the option. `replace-all --regex` respects case without being asked.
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
            "remove_lines_matching", {"remove-lines-matching", "(?i)^a"}, "Apple\r\nkiwi\r\napple", "kiwi\r\n"},
        RunCase{"replace_all_with_groups",
                {"replace-all", "--regex", "(\\w+)@(\\w+)", "$2 at $1"},
                "ann@home, bob@work",
                "home at ann, work at bob"},
        RunCase{"replace_all_case_exact", {"replace-all", "--regex", "a", "-"}, "aAa", "-A-"},
        RunCase{"replace_all_without_regex_takes_the_text", {"replace-all", "a.", "-"}, "a.ab", "-ab"},
        RunCase{"find_case_ignored", {"find", "--regex", "B+"}, "abbB", "1\n"},
        RunCase{"find_match_case", {"find", "--regex", "--match-case", "B+"}, "abbB", "3\n"},
        RunCase{"find_from", {"find", "--regex", "--from", "2", "a."}, "abacad", "2\n"},
        RunCase{"find_wraps_to_the_start", {"find", "--regex", "--from", "5", "b"}, "abacad", "1\n"},
        // A surrogate pair counts two units, as in the pane.
        RunCase{"find_counts_utf16_units", {"find", "--regex", "x"}, "\xF0\x9D\x84\x9Ex", "2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// `err` holds just the end of the message; the test puts the program name and args[0] before it,
// so args must begin with the subcommand.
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
  // Comparing the whole of stderr also catches a second message or a missing final newline.
  EXPECT_EQ(r.err, "molvek-text: " + c.args[0] + ": " + c.err + "\n");
}

// Positions count from 1: in "a)" the parenthesis itself is at 2, while "a(" and "[a" are reported
// at 3, just past their end. In the runaway case the final "!" makes the match fail after the
// nested repeats have tried the many ways to split the run of a's.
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
        RefusedCase{"empty_pattern", {"extract-lines-matching", ""}, "a", "PATTERN must not be empty"},
        RefusedCase{"replace_all_bad_pattern",
                    {"replace-all", "--regex", "[a", "x"},
                    "a",
                    "Bad pattern at position 3: missing terminating ] for character class"},
        RefusedCase{"replace_all_bad_replacement",
                    {"replace-all", "--regex", "(a)", "$2"},
                    "a",
                    "Bad replacement: unknown substring"},
        RefusedCase{"find_bad_pattern",
                    {"find", "--regex", "a("},
                    "a",
                    "Bad pattern at position 3: missing closing parenthesis"},
        RefusedCase{"find_whole_word",
                    {"find", "--regex", "--whole-word", "a"},
                    "a",
                    "--whole-word does not go with --regex: write \\b in TEXT"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek::cli::testing
