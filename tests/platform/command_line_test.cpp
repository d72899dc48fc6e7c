#include "platform/command_line.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct QuoteCase {
  const char* name;
  std::u16string argument;
  std::u16string quoted;
};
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

TEST(WindowsCommandLine, QuotesTheProgramAndEachArgument) {
  EXPECT_EQ(WindowsCommandLine(u"C:\\Program Files\\MOLVEK\\Dirshow.exe", {u"C:\\My Docs\\"}),
            u"\"C:\\Program Files\\MOLVEK\\Dirshow.exe\" \"C:\\My Docs\\\\\"");
  EXPECT_EQ(WindowsCommandLine(u"C:\\x.exe", {}), u"\"C:\\x.exe\"");
  EXPECT_EQ(WindowsCommandLine(u"C:\\x.exe", {u"", u"a"}), u"\"C:\\x.exe\" \"\" a");
}

}  // namespace
}  // namespace molvek
