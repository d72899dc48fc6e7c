#include "tests/cli/cli_support.h"

#include "workbench/text/collation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace molvek::cli::testing {
namespace {

class CliSelection : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliSelection, WritesTheResult) {
  const RunCase& c = GetParam();
  ExpectWroteOnly(RunCli(c.args, c.input), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSelection,
    ::testing::Values(
        RunCase{"selection_data", {"selection-data", "2", "3"}, "abcdef", "Selection: P1 = 2, P2 = 5, L = 3\n"},
        RunCase{
            "selection_data_caret", {"selection-data", "4", "0"}, "abcd", "Selection: P1 = 4, P2 = 4, L = 0\n"},
        RunCase{"selection_data_counts_utf16_units",
                {"selection-data", "1", "3"},
                "\xC3\xA9\xF0\x9F\x98\x80x",
                "Selection: P1 = 1, P2 = 4, L = 3\n"},
        RunCase{"swap_two_words", {"swap-two-words"}, "  hello   world ", "world hello"},
        RunCase{"swap_three_words_unchanged", {"swap-two-words"}, "a b c\r\n", "a b c\r\n"},
        RunCase{"reverse", {"reverse"}, "a\r\nb", "b\n\ra"},
        RunCase{"reverse_utf8", {"reverse"}, "\xC3\xA9x", "x\xC3\xA9"},
        RunCase{"reverse_groups", {"reverse-groups", "2"}, "abcdefg", "gefcdab"},
        RunCase{"reverse_groups_twelve", {"reverse-groups", "12"}, "abcdefghijklmn", "mnabcdefghijkl"},
        RunCase{"swap_with_previous", {"swap-with-previous", "c"}, "a b c d", "a c b d\r\n"},
        RunCase{"swap_with_next", {"swap-with-next", "b"}, "a b c d\r\nx", "a c b d\r\nx\r\n"},
        RunCase{"swap_fragment_with_hyphen", {"swap-with-next", "--", "-b"}, "a -b c", "a c -b\r\n"},
        RunCase{"sort_default", {"sort"}, "b\r\nB\r\na", "a\r\nb\r\nB\r\n"},
        RunCase{"sort_descending", {"sort", "--descending"}, "b\r\nB\r\na", "B\r\nb\r\na\r\n"},
        RunCase{"sort_pairs", {"sort", "--lines", "2"}, "b\r\n2\r\na\r\n1", "a\r\n1\r\nb\r\n2\r\n"},
        RunCase{"sort_completes_last_block", {"sort", "--lines", "2"}, "b\r\na\r\nc", "b\r\na\r\nc\r\n\r\n"},
        RunCase{"sort_empty", {"sort", "--lines", "3", "--descending"}, "", ""},
        RunCase{"sort_lines_with_plus", {"sort", "--lines", "+2"}, "b\r\n2\r\na\r\n1", "a\r\n1\r\nb\r\n2\r\n"},
        RunCase{"sort_natural", {"sort", "--order", "natural"}, "f10\r\nf2\r\nF1", "F1\r\nf2\r\nf10\r\n"},
        RunCase{"sort_numeric_descending",
                {"sort", "--order", "numeric", "--descending"},
                "2\r\n-3.5\r\nx\r\n10",
                "10\r\n2\r\n-3.5\r\nx\r\n"},
        // UTF-16 code order, as the panes sort: a surrogate pair (U+1F600) before U+E000.
        RunCase{"sort_utf8_pair_before_private_use",
                {"sort"},
                "\xEE\x80\x80\r\n\xF0\x9F\x98\x80",
                "\xF0\x9F\x98\x80\r\n\xEE\x80\x80\r\n"},
        // The same order whether the source is UTF-8 or Windows-1252 (e-acute, E-acute).
        RunCase{"sort_utf8_accents",
                {"sort"},
                "\xC3\xA9"
                "b\r\n\xC3\x89"
                "a\r\nz",
                "z\r\n\xC3\x89"
                "a\r\n\xC3\xA9"
                "b\r\n"},
        RunCase{"sort_windows_1252_accents",
                {"sort"},
                "\xE9"
                "b\r\n\xC9"
                "a\r\nz",
                "z\r\n\xC3\x89"
                "a\r\n\xC3\xA9"
                "b\r\n"},
        RunCase{"sort_exact_named", {"sort", "--order", "exact"}, "b\r\nB\r\na", "a\r\nb\r\nB\r\n"},
        RunCase{"sort_key_tab", {"sort", "--key", "2"}, "1\tb\r\n2\ta\r\n3", "3\r\n2\ta\r\n1\tb\r\n"},
        RunCase{"sort_key_separator_numeric",
                {"sort", "--key", "2", "--separator", ",", "--order", "numeric"},
                "a,10\r\nb,9\r\nc,9",
                "b,9\r\nc,9\r\na,10\r\n"},
        RunCase{"sort_key_blocks",
                {"sort", "--key", "2", "--lines", "2"},
                "x\t2\r\np\r\ny\t1\r\nq",
                "y\t1\r\nq\r\nx\t2\r\np\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* names;  // what the message must mention
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliSelectionUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliSelectionUsage, IsRefusedWithOneLine) {
  const Result r = RunCli(GetParam().args, "abcdef");
  ExpectUsageLine(r);
  if (HasFatalFailure()) return;
  EXPECT_NE(r.err.find(GetParam().names), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSelectionUsage,
    ::testing::Values(UsageCase{"groups_ten", {"reverse-groups", "10"}, "ANSWER"},
                      UsageCase{"groups_zero", {"reverse-groups", "0"}, "ANSWER"},
                      UsageCase{"groups_empty", {"reverse-groups", ""}, "ANSWER"},
                      UsageCase{"groups_missing", {"reverse-groups"}, "missing"},
                      UsageCase{"previous_empty_fragment", {"swap-with-previous", ""}, "FRAGMENT"},
                      UsageCase{"next_missing_fragment", {"swap-with-next"}, "missing"},
                      UsageCase{"sort_lines_zero", {"sort", "--lines", "0"}, "--lines"},
                      UsageCase{"sort_lines_negative", {"sort", "--lines", "-2"}, "--lines"},
                      UsageCase{"sort_lines_fraction", {"sort", "--lines", "1.5"}, "--lines"},
                      UsageCase{"sort_lines_letters", {"sort", "--lines", "two"}, "--lines"},
                      UsageCase{"sort_lines_without_value", {"sort", "--lines"}, "--lines"},
                      UsageCase{"sort_lines_beyond_memory", {"sort", "--lines", "4000000000000000000"}, "memory"},
                      UsageCase{"sort_extra_argument", {"sort", "x", "y"}, "extra"},
                      UsageCase{"sort_order_unknown", {"sort", "--order", "random"}, "--order"},
                      UsageCase{"sort_key_zero", {"sort", "--key", "0"}, "--key"},
                      UsageCase{"sort_key_letters", {"sort", "--key", "b"}, "--key"},
                      UsageCase{"sort_separator_empty", {"sort", "--key", "2", "--separator", ""}, "--separator"},
                      UsageCase{"selection_negative", {"selection-data", "-1", "2"}, "negative"},
                      UsageCase{"selection_past_end", {"selection-data", "4", "3"}, "end"},
                      UsageCase{"selection_not_a_number", {"selection-data", "a", "2"}, "START"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets LC_ALL for the life of the object, then puts back what was there.
class ScopedLcAll {
 public:
  explicit ScopedLcAll(const char* value) {
    if (const char* old = std::getenv("LC_ALL")) saved_ = old;
    Set(value);
  }
  ~ScopedLcAll() { Set(saved_ ? saved_->c_str() : nullptr); }
  ScopedLcAll(const ScopedLcAll&) = delete;
  ScopedLcAll& operator=(const ScopedLcAll&) = delete;

 private:
  static void Set(const char* value) {
#ifdef _WIN32
    _putenv_s("LC_ALL", value != nullptr ? value : "");
#else
    if (value != nullptr) setenv("LC_ALL", value, 1);
    else unsetenv("LC_ALL");
#endif
  }
  std::optional<std::string> saved_;
};

// The locale order is that of LC_ALL (before LC_COLLATE and LANG); a build
// without ICU refuses it as a usage error that says so.
TEST(CliSort, LocaleOrderFollowsTheEnvironment) {
  const std::string source = "\xC3\xA4\r\nz\r\nA";  // ä, z, A
  if (!LocaleOrderAvailable()) {
    const Result r = RunCli({"sort", "--order", "locale"}, source);
    ExpectUsageLine(r);
    EXPECT_NE(r.err.find("--order locale is not available in this build"), std::string::npos) << r.err;
    return;
  }
  {
    const ScopedLcAll swedish("sv_SE.UTF-8");
    ExpectWroteOnly(RunCli({"sort", "--order", "locale"}, source), "A\r\nz\r\n\xC3\xA4\r\n");
  }
  const ScopedLcAll german("de_DE.UTF-8");
  ExpectWroteOnly(RunCli({"sort", "--order", "locale", "--descending"}, source), "z\r\n\xC3\xA4\r\nA\r\n");
}

TEST(CliSelectionData, EndOfTheSourceCountsCharactersNotBytes) {
  const Result r = RunCli({"selection-data", "2", "2"}, "\xC3\xA9\xC3\xA9\xC3\xA9");  // 6 bytes, 3 characters
  ExpectUsageLine(r);
  EXPECT_NE(r.err.find("3 characters"), std::string::npos) << r.err;
}

TEST(CliSelectionHelp, ListsTheOperations) {
  const Result r = RunCli({"--help"}, "");
  for (const char* op : {"selection-data", "swap-two-words", "reverse", "reverse-groups", "swap-with-previous",
                         "swap-with-next", "sort"}) {
    EXPECT_NE(r.out.find(std::string("  ") + op + " "), std::string::npos) << op;
  }
}

// Through the real program: bytes untouched, statuses as documented.
TEST(CliSelectionProgram, SortsAndRefusesAsAProcess) {
  Result r = RunProgram({"sort", "--lines", "1", "--descending"}, "a\tb\r\nA\r\nc\rx\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "c\rx\r\nA\r\na\tb\r\n\r\n");  // the lone CR adds an empty line
  r = RunProgram({"reverse-groups", "11"}, "abc");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("11"), std::string::npos);
}

}  // namespace
}  // namespace molvek::cli::testing
