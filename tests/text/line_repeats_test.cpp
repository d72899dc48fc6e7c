// Removing every repeated line: a table of cases, and a comparison with a
// plain rendering of the rule (each line looked for among the lines kept so
// far) on random texts.
#include "workbench/text/line_repeats.h"
#include "tests/test_locale.h"
#include "tests/text/line_texts.h"
#include "workbench/text/letter_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <vector>

namespace molvek {
namespace {

using text_examples::T;

struct RepeatCase {
  const char* name;
  std::u16string_view text;
  bool ignore_case;
  std::u16string_view kept;
  std::int64_t removed;
};

class AllRepeatedLines : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(AllRepeatedLines, KeepsTheFirstOfEachAndCountsTheOthers) {
  const RepeatCase& c = GetParam();
  UseCaseTestLocale();
  const LinesKept kept = RemoveAllRepeatedLines(T(c.text), c.ignore_case);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(kept.text, T(c.kept));
  EXPECT_EQ(kept.removed, c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllRepeatedLines,
    ::testing::Values(RepeatCase{"empty_text", u"", false, u"", 0},
                      RepeatCase{"one_line_gains_its_break", u"a", false, u"a¶", 0},
                      RepeatCase{"not_only_adjacent", u"b¶a¶b¶c¶a", false, u"b¶a¶c¶", 2},
                      RepeatCase{"first_kept_in_place", u"x¶y¶y¶x¶z¶y", false, u"x¶y¶z¶", 3},
                      RepeatCase{"case_differs_exactly", u"Ab¶ab¶AB", false, u"Ab¶ab¶AB¶", 0},
                      RepeatCase{"case_ignored_keeps_the_first_form", u"ab¶Ab¶AB¶b", true, u"ab¶b¶", 2},
                      RepeatCase{"accented_letters_ignore_case", u"Été¶éTÉ", true, u"Été¶", 1},
                      RepeatCase{"empty_lines_are_lines_too", u"¶a¶¶¶a¶", false, u"¶a¶", 3},
                      RepeatCase{"trailing_break_is_no_extra_line", u"a¶a¶", false, u"a¶", 1},
                      RepeatCase{"lone_cr_and_lf_inside_a_line", u"a\rb¶a\nb¶a\rb¶a", false, u"a\rb¶a\nb¶a¶", 1},
                      RepeatCase{"cr_lf_split_by_nothing_else", u"a\r¶a\r", false, u"a\r¶", 1},
                      RepeatCase{"spaces_count", u"a ¶a¶ a", false, u"a ¶a¶ a¶", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule as plainly as it can be said: lines cut at CR LF, each one kept
// unless an equal one (lowered, when case is ignored) was kept before.
LinesKept PlainRemoval(TextView text, bool ignore_case) {
  std::vector<Text> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(u"\r\n", start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  LinesKept kept;
  std::vector<Text> seen;
  for (const Text& line : lines) {
    const Text key = ignore_case ? ToLower(line) : line;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      ++kept.removed;
    } else {
      seen.push_back(key);
      kept.text += line + u"\r\n";
    }
  }
  return kept;
}

TEST(AllRepeatedLines, AgreesWithThePlainRuleOnRandomTexts) {
  std::mt19937 random(20261220);
  const std::u16string_view alphabet = u"aAbB\r\n\r\n\r\n";
  for (int round = 0; round < 2000; ++round) {
    Text text;
    const int size = static_cast<int>(random() % 30);
    for (int i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    for (bool ignore_case : {false, true}) {
      const LinesKept expected = PlainRemoval(text, ignore_case);
      const LinesKept got = RemoveAllRepeatedLines(text, ignore_case);
      ASSERT_EQ(got.text, expected.text) << "round " << round << " ignore_case " << ignore_case;
      ASSERT_EQ(got.removed, expected.removed) << "round " << round;
    }
  }
}

TEST(AllRepeatedLines, ReportSaysHowManyWereRemoved) {
  EXPECT_EQ(RemovedLinesReport(0), u"0 repeated lines removed");
  EXPECT_EQ(RemovedLinesReport(1), u"1 repeated line removed");
  EXPECT_EQ(RemovedLinesReport(12345678901), u"12345678901 repeated lines removed");
}

}  // namespace
}  // namespace molvek
