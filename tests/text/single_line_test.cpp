/*
 * Checks the edit that keeps a one-line field to one line after an insert. Each case gives the
 * field's text and cursor as they stand after the insert, and the text and cursor expected once
 * everything from the insert's first line break up to the cursor is gone.
 */
#include "workbench/text/single_line.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

struct InsertCase {
  const char* name;
  Text text;           // the field's text after the insert
  std::size_t cursor;  // behind the inserted part
  Text kept;
  std::size_t cursor_after;
};

class KeepFirstLineOfInsertTest : public testing::TestWithParam<InsertCase> {};

TEST_P(KeepFirstLineOfInsertTest, KeepsTheInsertsFirstLineAndTheTextAroundIt) {
  const InsertCase& c = GetParam();
  // Copies, because the call changes both arguments in place and the case is const.
  Text text = c.text;
  std::size_t cursor = c.cursor;
  const bool cut = KeepFirstLineOfInsert(text, cursor);
  EXPECT_EQ(text, c.kept);
  EXPECT_EQ(cursor, c.cursor_after);
  // The return value must say whether the text changed. With "abx\r\nycd" and cursor 6, units 3 to
  // 5 go, "abxcd" is left with cursor 3, and the result is true.
  EXPECT_EQ(cut, c.text != c.kept);
}

// "ab|cd" with "x\r\ny" pasted at the bar reads "abx\r\nycd", cursor behind the y.
INSTANTIATE_TEST_SUITE_P(Inserts, KeepFirstLineOfInsertTest,
                         testing::Values(InsertCase{"no_break", u"abxcd", 3, u"abxcd", 3},
                                         InsertCase{"crlf_lines_pasted_into_empty",
                                                    u"line one\r\nline two\r\nline three\r\n", 32, u"line one", 8},
                                         InsertCase{"pasted_between", u"abx\r\nycd", 6, u"abxcd", 3},
                                         InsertCase{"lone_lf", u"a\nb", 3, u"a", 1},
                                         InsertCase{"lone_cr", u"a\rb", 3, u"a", 1},
                                         InsertCase{"starts_with_a_break", u"\r\nkey", 5, u"", 0},
                                         InsertCase{"set_whole_cursor_at_start", u"one\r\ntwo", 0, u"one", 0},
                                         InsertCase{"break_at_the_end", u"key\r\n", 5, u"key", 3}),
                         [](const testing::TestParamInfo<InsertCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace molvek
