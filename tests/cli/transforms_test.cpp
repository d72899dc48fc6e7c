#include "tests/cli/cli_support.h"
#include "tests/test_locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

namespace molvek::cli::testing {
namespace {

class CliTransforms : public ::testing::TestWithParam<RunCase> {};

TEST_P(CliTransforms, WritesTheResultWithNothingAdded) {
  const RunCase& c = GetParam();
  ExpectWroteOnly(RunCli(c.args, c.input), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliTransforms,
    ::testing::Values(
        RunCase{"lower", {"lower"}, "GOOD Day\r\nX\rY", "good day\r\nx\ry"},
        RunCase{"upper", {"upper"}, "good Day\r\n", "GOOD DAY\r\n"}, RunCase{"upper_empty", {"upper"}, "", ""},
        RunCase{"sentence_case", {"sentence-case"}, "hELLO wORLD\r\n\r\n   X", "Hello world\r\n\r\n   x\r\n"},
        RunCase{"title_case", {"title-case"}, "one\r\ntwo x(y)z a;b", "One\r\nTwo X(Y)Z A;b"},
        RunCase{"concat_basic", {"concat"}, "a\r\nb", "\"a\"+chr(13)+chr(10)+  \"b\" "},
        RunCase{"concat_pascal", {"concat", "--pascal"}, "a\r\nit's", "'a'+#13#10+\r\n'it''s';"},
        RunCase{"concat_trim", {"concat", "--trim"}, "  a  \r\n  b  ", "\"a  \"+chr(13)+chr(10)+  \"b\" "},
        RunCase{"concat_pascal_trim", {"concat", "--trim", "--pascal"}, " x ", "'x';"},
        RunCase{"remove_empty_lines", {"remove-empty-lines"}, "a\r\n\r\n\r\nb", "a\r\n\r\nb"},
        RunCase{"remove_right_spaces", {"remove-right-spaces"}, "a  \r\nb \t ", "a\r\nb \t"},
        RunCase{"number_lines", {"number-lines"}, "a\r\n\r\n", " 1 a\r\n 2 \r\n"},
        RunCase{"alphabet", {"alphabet"}, "x\r\n", "x\r\nAaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz"},
        RunCase{"count_brackets", {"count-brackets"}, "f(a(b)", "( : 2\r\n) : 1\r\n---------\r\nBalance: 1\n"},
        RunCase{
            "count_brackets_negative", {"count-brackets"}, "a)", "( : 0\r\n) : 1\r\n---------\r\nBalance:-1\n"},
        RunCase{"utf8_kept", {"number-lines"}, "caf\xC3\xA9", " 1 caf\xC3\xA9\r\n"},
        RunCase{"windows_1252_read", {"title-case"}, "na\xEFve", "Na\xC3\xAFve"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CliTransformUsage : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CliTransformUsage, IsRefusedWithOneLineAndStatusTwo) {
  const Result r = RunCli(GetParam().args, "a\r\nb");
  ExpectUsageLine(r);
  if (HasFatalFailure()) return;
  EXPECT_NE(r.err.find(GetParam().args.back()), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliTransformUsage,
                         ::testing::Values(RefusedCase{"extra_argument", {"upper", "x"}},
                                           RefusedCase{"unknown_option", {"concat", "--basic"}},
                                           RefusedCase{"option_of_another", {"number-lines", "--trim"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliTransformHelp, ListsTheTransforms) {
  const Result r = RunCli({"--help"}, "");
  for (const char* op : {"lower", "upper", "sentence-case", "title-case", "concat", "remove-empty-lines",
                         "remove-right-spaces", "number-lines", "alphabet", "count-brackets"}) {
    EXPECT_NE(r.out.find(std::string("  ") + op + " "), std::string::npos) << op;
  }
}

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Where two big outputs first differ (their common length when one is a
// prefix of the other), or kSame; keeps a failure's message short.
constexpr std::size_t kSame = std::string::npos;
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  if (a == b) return kSame;
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(ia - a.begin());
}

// Big sources and results go through in slices: no character may be cut in
// two at a slice's end, whatever its alignment.
class CliBigTexts : public ::testing::Test {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CliBigTexts, CaseKeepsEveryMultibyteCharacterWhole) {
  for (const std::string prefix : {"", "a", "aa", "aaa"}) {
    // 1-, 2-, 3- and 4-byte characters, 200 KB in all.
    const std::string small = prefix + Repeat("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 20000);
    const std::string capital =
        Repeat("A", static_cast<int>(prefix.size())) + Repeat("A\xC3\x89\xE2\x82\xAC\xF0\x9F\x98\x80", 20000);
    EXPECT_EQ(FirstDifference(RunCli({"upper"}, small).out, capital), kSame) << "prefix " << prefix;
    EXPECT_EQ(FirstDifference(RunCli({"lower"}, capital).out, small), kSame) << "prefix " << prefix;
  }
}

TEST_F(CliBigTexts, CaseOfAWindows1252SourceIsWrittenAsUtf8) {
  EXPECT_EQ(FirstDifference(RunCli({"upper"}, Repeat("caf\xE9 ", 30000)).out, Repeat("CAF\xC3\x89 ", 30000)),
            kSame);
}

TEST_F(CliBigTexts, ResultsKeepSurrogatePairsWhole) {
  for (const std::string prefix : {"", "a", "ab"}) {
    const std::string source = prefix + Repeat("x\xF0\x9F\x98\x80", 50000);
    EXPECT_EQ(FirstDifference(RunCli({"alphabet"}, source).out,
                              source + "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz"),
              kSame)
        << "prefix " << prefix;
  }
}

// The real program: a lone CR and LF go through untouched, nothing is added.
TEST(CliTransformProgram, RunsAsAProcess) {
  const Result r = RunProgram({"concat", "--pascal"}, "it's\rx\r\n\ny\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "'it''s\rx'+#13#10+\r\n'\ny';");
  const Result brackets = RunProgram({"count-brackets"}, "(()");
  EXPECT_EQ(brackets.out, "( : 2\r\n) : 1\r\n---------\r\nBalance: 1\n");
}

}  // namespace
}  // namespace molvek::cli::testing
