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
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace molvek {
namespace {

using text_examples::T;
using text_examples::Utf8Of;

struct RepeatCase {
  const char* name;
  std::u16string_view text;
  bool ignore_case;
  std::u16string_view kept;
  std::int64_t removed;
};

class AllRepeatedLines : public ::testing::TestWithParam<RepeatCase> {};

// What the byte form writes for the UTF-8 of a text, and its count.
std::pair<std::string, std::int64_t> ByteRemoval(TextView text, bool ignore_case) {
  const std::string source = Utf8Of(text);  // the output holds runs of it until it flushes
  std::string written;
  std::int64_t removed = 0;
  {
    ByteOutput out([&](std::string_view piece) { written.append(piece); });
    removed = Utf8RemoveAllRepeatedLines(source, ignore_case, out);
  }
  return {written, removed};
}

TEST_P(AllRepeatedLines, KeepsTheFirstOfEachAndCountsTheOthers) {
  const RepeatCase& c = GetParam();
  UseCaseTestLocale();
  const LinesKept kept = RemoveAllRepeatedLines(T(c.text), c.ignore_case);
  const auto [bytes, removed] = ByteRemoval(T(c.text), c.ignore_case);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(kept.text, T(c.kept));
  EXPECT_EQ(kept.removed, c.removed);
  EXPECT_EQ(bytes, Utf8Of(T(c.kept))) << "byte form";
  EXPECT_EQ(removed, c.removed) << "byte form";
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

// The byte form against the UTF-16 one: letters whose lower case has
// another length in UTF-8 (U+0130, U+212A KELVIN SIGN), sigma's forms,
// supplementary letters (U+10400/U+10428), lone CR and LF; thousands of
// lines, so that the table grows many times.
TEST(AllRepeatedLines, TheByteFormWritesWhatTheTextFormGives) {
  UseCaseTestLocale();
  std::mt19937 random(20261221);
  const std::u16string_view pieces[] = {u"a",      u"A",      u"\u0130", u"i",          u"\u212A",     u"k",
                                        u"\u03A3", u"\u03C3", u"\u03C2", u"\U00010400", u"\U00010428", u"\r",
                                        u"\n",     u"\u00E9", u"\u00C9", u" "};
  for (int round = 0; round < 40; ++round) {
    Text text;
    const int lines = 1 + static_cast<int>(random() % (round < 30 ? 12 : 6000));
    for (int line = 0; line < lines; ++line) {
      const int length = static_cast<int>(random() % 4);
      for (int i = 0; i < length; ++i) text += pieces[random() % std::size(pieces)];
      if (line + 1 < lines || random() % 2 == 0) text += u"\r\n";
    }
    for (bool ignore_case : {false, true}) {
      const LinesKept expected = RemoveAllRepeatedLines(text, ignore_case);
      const auto [bytes, removed] = ByteRemoval(text, ignore_case);
      ASSERT_EQ(bytes, Utf8Of(expected.text)) << "round " << round << " ignore_case " << ignore_case;
      ASSERT_EQ(removed, expected.removed) << "round " << round << " ignore_case " << ignore_case;
    }
  }
  std::setlocale(LC_ALL, "C");
}

TEST(AllRepeatedLines, ReportSaysHowManyWereRemoved) {
  EXPECT_EQ(RemovedLinesReport(0), u"0 repeated lines removed");
  EXPECT_EQ(RemovedLinesReport(1), u"1 repeated line removed");
  EXPECT_EQ(RemovedLinesReport(12345678901), u"12345678901 repeated lines removed");
}

}  // namespace
}  // namespace molvek
