// One column of every line: a table of cases, the column number as typed,
// and a comparison with a plain rendering of the rule on random texts.
#include "workbench/text/columns.h"

#include "tests/text/line_texts.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace molvek {
namespace {

using text_examples::T;

// The texts are written with → and ¶ in place of a tab and a CR LF break, so that both can be seen
// in the table; T turns each of them into the text the code under test gets. The views point at
// string literals, which outlive the run.
struct ColumnCase {
  const char* name;
  std::u16string_view text;
  std::int64_t column;
  std::u16string_view separator;
  std::u16string_view result;
};

class ExtractColumnCases : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ExtractColumnCases, GivesTheFieldOfEachLine) {
  const ColumnCase& c = GetParam();
  EXPECT_EQ(ExtractColumn(T(c.text), c.column, T(c.separator)), T(c.result));
}

// Each line gives one line of result, even where the field is missing: column 3 of a→b→c¶d→e¶f is
// c, then two empty lines, so c¶¶¶. A last line without a break gets one too. Cutting goes from
// the left without overlap, so a:::b cut at :: leaves :b as field 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractColumnCases,
    ::testing::Values(ColumnCase{"empty_text", u"", 2, u"→", u""},
                      ColumnCase{"first_field", u"a→b→c¶d→e", 1, u"→", u"a¶d¶"},
                      ColumnCase{"middle_field", u"a→b→c¶d→e", 2, u"→", u"b¶e¶"},
                      ColumnCase{"missing_field_is_empty", u"a→b→c¶d→e¶f", 3, u"→", u"c¶¶¶"},
                      ColumnCase{"line_without_separator_is_field_1", u"abc¶x→y", 1, u"→", u"abc¶x¶"},
                      ColumnCase{"far_beyond_every_line", u"a→b", 1000000, u"→", u"¶"},
                      ColumnCase{"separator_at_the_start", u"→a→b", 1, u"→", u"¶"},
                      ColumnCase{"separator_at_the_start_shifts", u"→a→b", 2, u"→", u"a¶"},
                      ColumnCase{"separator_at_the_end", u"a→b→", 3, u"→", u"¶"},
                      ColumnCase{"separators_in_a_row", u"a→→b", 2, u"→", u"¶"},
                      ColumnCase{"multi_character_separator", u"1::2::3¶4::5", 2, u"::", u"2¶5¶"},
                      ColumnCase{"multi_character_cut_left_to_right", u"a:::b", 2, u"::", u":b¶"},
                      ColumnCase{"empty_separator_is_tab", u"a→b", 2, u"", u"b¶"},
                      ColumnCase{"empty_lines", u"¶¶a,b", 2, u",", u"¶¶b¶"},
                      ColumnCase{"lone_cr_and_lf_inside_a_field", u"a\rb,c\nd¶e", 2, u",", u"c\nd¶¶"},
                      ColumnCase{"trailing_break_is_no_extra_line", u"a,b¶", 2, u",", u"b¶"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnNumber, AcceptsWholeNumbersFromOne) {
  EXPECT_EQ(ParseColumnNumber(u"1"), 1);
  EXPECT_EQ(ParseColumnNumber(u" 12 "), 12);
  // The last number has twenty digits and is above the largest 64-bit value, 9223372036854775807,
  // so it must be refused and not wrap round. Copying the units into a narrow string for the
  // message works because all the refused texts are ASCII.
  for (std::u16string_view refused : {u"", u"0", u"-1", u"1.5", u"two", u"99999999999999999999"}) {
    EXPECT_FALSE(ParseColumnNumber(refused).has_value()) << std::string(refused.begin(), refused.end());
  }
}

// The rule said plainly: lines cut at CR LF, each line cut at every
// separator from the left, field N or nothing.
Text PlainColumn(TextView text, std::int64_t column, TextView separator) {
  Text out;
  // An empty text does not enter the loop and gives no line at all, not one empty line.
  for (std::size_t start = 0; start < text.size();) {
    // On a last line without a break, find gives npos, and min brings that back to the end of the
    // text.
    const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
    const TextView line = text.substr(start, end - start);
    std::vector<TextView> fields;
    std::size_t from = 0;
    // The separator must not be empty: find would match at from each time, from would not move and
    // the loop would not end.
    for (std::size_t at; (at = line.find(separator, from)) != TextView::npos; from = at + separator.size()) {
      fields.push_back(line.substr(from, at - from));
    }
    // What follows the last separator is a field as well, so a line without a separator is its own
    // field 1.
    fields.push_back(line.substr(from));
    if (static_cast<std::size_t>(column) <= fields.size()) out += fields[static_cast<std::size_t>(column) - 1];
    out += u"\r\n";
    // After a last line without a break this passes the end of the text, which also ends the loop.
    start = end + 2;
  }
  return out;
}

TEST(ExtractColumn, AgreesWithThePlainRuleOnRandomTexts) {
  std::mt19937 random(1220);
  // CR and LF stand here twice, so breaks come up more often, and lone CRs and LFs still occur.
  const std::u16string_view alphabet = u"ab,;\t\r\n\r\n";
  const std::u16string_view separators[] = {u",", u"\t", u",;", u";;"};
  for (int round = 0; round < 3000; ++round) {
    Text text;
    const int size = static_cast<int>(random() % 40);
    for (int i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    const TextView separator = separators[random() % 4];
    const std::int64_t column = 1 + static_cast<std::int64_t>(random() % 4);
    ASSERT_EQ(ExtractColumn(text, column, separator), PlainColumn(text, column, separator))
        << "round " << round << " column " << column;
  }
}

}  // namespace
}  // namespace molvek
