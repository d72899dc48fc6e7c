/*
 * Checks find from its arguments to its exit status, output and message. Rows of a table go
 * through CliFind, which runs them with RunCli under a locale for letter case and compares the
 * three results with the row. A second table holds argument lists that must be refused, and a last
 * test starts the real program with RunProgram. A found position counts characters from 0 and is
 * printed with a line feed; a miss prints nothing on standard output.
 */
#include "tests/cli/cli_support.h"
#include "tests/test_locale.h"

#include <gtest/gtest.h>

#include <clocale>

namespace molvek::cli::testing {
namespace {

struct FindCliCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int status;
  std::string out;
  std::string err;
};
// GoogleTest picks this up by argument-dependent lookup, so a failure shows the row's name instead
// of a dump of the struct's bytes.
void PrintTo(const FindCliCase& c, std::ostream* os) { *os << c.name; }

class CliFind : public ::testing::TestWithParam<FindCliCase> {
 protected:
  // The locale belongs to the whole process. Without this one, accented capitals might not match
  // their small letters; TearDown puts "C" back so that later tests don't inherit it.
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(CliFind, PrintsTheAcceptedStartOrTheMessage) {
  const FindCliCase& c = GetParam();
  const Result r = RunCli(c.args, c.input);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
}

// In "one two one" a search from 3 gives 8, and one from 11, the end, wraps to 0. With
// --whole-word there is no wrap: "cat" from 14 in "cat concat cat" is a miss. In the Windows-1252
// row the accented letter is one byte, so the second word starts at 5. A miss names the key in
// small letters unless --match-case is given.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliFind,
    ::testing::Values(
        FindCliCase{"from_start", {"find", "one"}, "one two one", 0, "0\n", ""},
        FindCliCase{"after_selection", {"find", "one", "--from", "3"}, "one two one", 0, "8\n", ""},
        FindCliCase{"wraps_around", {"find", "one", "--from", "11"}, "one two one", 0, "0\n", ""},
        FindCliCase{"from_past_the_end_wraps", {"find", "two", "--from", "500"}, "one two one", 0, "4\n", ""},
        FindCliCase{"whole_word_skips_concat",
                    {"find", "cat", "--whole-word", "--from", "3"},
                    "cat concat cat",
                    0,
                    "11\n",
                    ""},
        FindCliCase{"whole_word_never_wraps",
                    {"find", "cat", "--from", "14", "--whole-word"},
                    "cat concat cat",
                    kNotFound,
                    "",
                    "molvek-text: cat\n"},
        FindCliCase{"case_off_message_lowered", {"find", "Cat"}, "dog", kNotFound, "", "molvek-text: cat\n"},
        FindCliCase{"case_on_message_as_typed",
                    {"find", "Cat", "--match-case"},
                    "a CAT",
                    kNotFound,
                    "",
                    "molvek-text: Cat\n"},
        FindCliCase{"case_off_finds_capitals", {"find", "Cat"}, "a CAT", 0, "2\n", ""},
        FindCliCase{"counts_utf16_characters",
                    {"find", "\xC3\x89t\xC3\xA9"},
                    "\xC3\xA9t\xC3\xA9 \xC3\xA9T\xC3\xA9",
                    0,
                    "0\n",
                    ""},
        FindCliCase{"windows_1252_input", {"find", "caf\xC3\xA9", "--from", "1"}, "caf\xE9 CAF\xC9", 0, "5\n", ""},
        FindCliCase{"text_beginning_with_hyphen", {"find", "--", "-x"}, "a-x", 0, "1\n", ""},
        FindCliCase{"line_break_in_text", {"find", "\r\nb"}, "a\r\nb", 0, "1\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindUsageCase {
  const char* name;
  std::vector<std::string> args;
};
void PrintTo(const FindUsageCase& c, std::ostream* os) { *os << c.name; }

class CliFindUsage : public ::testing::TestWithParam<FindUsageCase> {};

TEST_P(CliFindUsage, IsRefusedWithOneLineAndStatusTwo) {
  const Result r = RunCli(GetParam().args, "text");
  ExpectUsageLine(r);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliFindUsage,
                         ::testing::Values(FindUsageCase{"no_text", {"find"}},
                                           FindUsageCase{"empty_text", {"find", ""}},
                                           FindUsageCase{"two_texts", {"find", "a", "b"}},
                                           FindUsageCase{"from_not_a_number", {"find", "a", "--from", "x"}},
                                           FindUsageCase{"from_negative", {"find", "a", "--from", "-1"}},
                                           FindUsageCase{"from_without_value", {"find", "a", "--from"}},
                                           FindUsageCase{"unknown_option", {"find", "a", "--regexp"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliFindProgram, RunsAsAProcess) {
  // The answer is 8, not 2: the "cat" behind the tab doesn't count as a whole word, while the one
  // between the hyphen and the full stop does.
  Result r = RunProgram({"find", "cat", "--whole-word"}, "a\tcat a-cat.");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "8\n");
  r = RunProgram({"find", "Cats", "--whole-word"}, "cat concat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "molvek-text: cats\n");
}

}  // namespace
}  // namespace molvek::cli::testing
