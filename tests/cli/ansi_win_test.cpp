// molvek-text on Windows with an ANSI code page: the source is read and the
// result written in it. The cases name the code page they hold for; the Wine
// runner runs these under a Western (1252), a Cyrillic (1251) and a Japanese
// (932) locale, and the rest of the CLI tests, which speak UTF-8, under a
// locale whose ANSI code page is UTF-8.
#include "tests/cli/cli_support.h"
#include "tests/test_locale.h"

#include <gtest/gtest.h>

#include <clocale>

#include "platform/windows_api.h"

namespace molvek::cli::testing {
namespace {

struct AnsiCase {
  const char* name;
  UINT code_page;
  std::vector<std::string> args;
  std::string input;
  std::string out;
};
void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.name; }

class CliAnsiTable : public ::testing::TestWithParam<AnsiCase> {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(CliAnsiTable, ReadsAndWritesTheAnsiCodePage) {
  const AnsiCase& c = GetParam();
  if (GetACP() != c.code_page) {
    GTEST_SKIP() << "for code page " << c.code_page << ", this system has " << GetACP();
  }
  const Result r = RunCli(c.args, c.input);
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliAnsiTable,
    ::testing::Values(
        AnsiCase{"cp1252_upper", 1252, {"upper"}, "caf\xE9 na\xEFve\r\n", "CAF\xC9 NA\xCFVE\r\n"},
        AnsiCase{"cp1252_lower", 1252, {"lower"}, "\xC0 LA CR\xC8ME", "\xE0 la cr\xE8me"},
        AnsiCase{"cp1252_last_index_counts_characters",
                 1252,
                 {"last-index-of", "b"},
                 "\xE9\xE9"
                 "b",
                 "3\n"},
        AnsiCase{"cp1252_count_lines_of_a_tail", 1252, {"count-lines"}, "a\r\xE9", "1\n"},
        AnsiCase{"cp1251_upper", 1251, {"upper"}, "\xEF\xF0\xE8\xE2\xE5\xF2", "\xCF\xD0\xC8\xC2\xC5\xD2"},
        AnsiCase{"cp1251_get_line", 1251, {"get-line", "2"}, "\xE0\r\n\xE1\xE2", "\xE1\xE2"},
        AnsiCase{"cp932_last_index_counts_characters",
                 932,
                 {"last-index-of", "b"},
                 "\x95\x5C\x95\x5C"
                 "b",
                 "3\n"},
        AnsiCase{"cp932_count_lines_of_a_double_byte_tail", 932, {"count-lines"}, "a\r\x95\x5C", "1\n"},
        AnsiCase{"cp932_upper_keeps_kanji", 932, {"upper"}, "x\x95\x5Cy", "X\x95\x5CY"},
        AnsiCase{"cp932_fragments_before_a_kanji_key",
                 932,
                 {"fragments-before", "\x8E\xA6"},
                 "ab\x8E\xA6"
                 "cd\r\n\x95\x5C\x8E\xA6"
                 "e\r\n",
                 "ab\r\n\x95\x5C\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

// Case goes through the source in slices: a double-byte character must
// never be cut at a slice's end, whatever its alignment.
TEST(CliAnsiBigText, CaseKeepsEveryDoubleByteCharacterWhole) {
  if (GetACP() != 932) GTEST_SKIP() << "for code page 932, this system has " << GetACP();
  molvek::UseCaseTestLocale();
  for (const std::string prefix : {"", "a", "aa"}) {
    // 200 KB of ASCII letters and kanji whose second byte looks like '\' or 'a'.
    const std::string small = prefix + Repeat("a\x95\x5C\x8E\x61", 40000);
    const std::string capital = Repeat("A", static_cast<int>(prefix.size())) + Repeat("A\x95\x5C\x8E\x61", 40000);
    EXPECT_TRUE(RunCli({"upper"}, small).out == capital) << "prefix " << prefix;
    EXPECT_TRUE(RunCli({"lower"}, capital).out == small) << "prefix " << prefix;
  }
  std::setlocale(LC_ALL, "C");
}

// The real program: standard streams in binary mode, so CR LF, a lone LF and
// a Ctrl+Z byte go through untouched, in the ANSI code page.
TEST(CliAnsiProgram, KeepsEveryByteOfTheStreams) {
  if (GetACP() != 1252) GTEST_SKIP() << "for code page 1252, this system has " << GetACP();
  const Result r = RunProgram({"upper"}, "caf\xE9\r\nx\ny\x1Az");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, "CAF\xC9\r\nX\nY\x1AZ");
  EXPECT_EQ(r.err, "");
}

TEST(CliAnsiProgram, ReportsAMissAndAUsageErrorOnStandardError) {
  Result r = RunProgram({"extract-lines-with", "zz"}, "a\r\nb\r\n");
  EXPECT_EQ(r.status, kNotFound);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "molvek-text: No ocurrences of... zz\n");
  r = RunProgram({"frobnicate"}, "");
  EXPECT_EQ(r.status, kUsage);
  EXPECT_NE(r.err.find("frobnicate"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace molvek::cli::testing
