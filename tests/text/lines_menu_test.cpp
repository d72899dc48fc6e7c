// The Lines menu operations: the documented examples as a table, and every
// operation checked against a plain rendering of its rule (GetLine for each
// line, a fresh search each time) on many random texts.
#include "tests/test_locale.h"
#include "tests/text/line_texts.h"
#include "workbench/text/fragments.h"
#include "workbench/text/left_spaces.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/line_filters.h"
#include "workbench/text/line_insert.h"
#include "workbench/text/line_layout.h"
#include "workbench/text/lines.h"
#include "workbench/text/replace.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

namespace molvek {
namespace {

using text_examples::T;

using Op = Text (*)(TextView text, TextView argument);

// These adapters give an operation that takes only a text the two-parameter shape of Op, so that
// one table can hold it beside those that need a key or a second text. The second argument is
// ignored.
Text Odd(TextView t, TextView) { return ExtractAlternateLines(t, LineParity::kOdd); }
Text Even(TextView t, TextView) { return ExtractAlternateLines(t, LineParity::kEven); }
Text Insert(TextView t, TextView) { return InsertEmptyLines(t); }
Text Join(TextView t, TextView) { return JoinLines(t); }
Text LeftSpaces(TextView t, TextView) { return RemoveLeftSpaces(t); }
Text Repeated(TextView t, TextView) { return RemoveRepeatedLines(t); }
Text Column(TextView t, TextView) { return FirstColumn(t); }
Text LineToColumn(TextView t, TextView) { return SeparatorsToLines(t); }

// The texts are owned strings because T returns its result by value: a view member would dangle
// once the initializer's temporary was gone.
struct OpCase {
  const char* name;
  Op op;
  Text text;
  Text argument;  // key, fragment, separator or second text; unused by some
  Text expected;
};
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

// setlocale changes the whole process, so each case sets the locale for itself and TearDown puts
// "C" back for the tests that follow, also when the body stopped at a failed assertion.
class LinesMenu : public testing::TestWithParam<OpCase> {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(LinesMenu, GivesTheDocumentedResult) {
  const OpCase& c = GetParam();
  EXPECT_EQ(c.op(c.text, c.argument), c.expected);
}

// GoogleTest needs these names to be unique within a suite instance and free of spaces and
// punctuation, so a new row must not reuse one.
auto Name = [](const auto& info) { return std::string(info.param.name); };

// Left-space removal takes the empty piece behind a final break for a line: "a¶" is cut into "a"
// and "", each written with a break, hence "a¶¶". Odd and even keep a chosen line together with
// the break that follows it: odd of "a¶b" is "a¶", while odd of "L1¶L2¶L3" ends without a break
// because L3 had none.
INSTANTIATE_TEST_SUITE_P(
    BreakOperations, LinesMenu,
    testing::Values(OpCase{"insert_a_b", Insert, T(u"a¶b"), u"", T(u"a¶¶b")},
                    OpCase{"insert_a_b_final_break", Insert, T(u"a¶b¶"), u"", T(u"a¶¶b¶¶")},
                    OpCase{"insert_empty_line_between", Insert, T(u"a¶¶b"), u"", T(u"a¶¶¶¶b")},
                    OpCase{"insert_no_break_unchanged", Insert, u"a\rb\nc", u"", u"a\rb\nc"},
                    OpCase{"insert_empty", Insert, u"", u"", u""},
                    OpCase{"insert_cr_before_pair", Insert, u"a\r\r\nb", u"", u"a\r\r\n\r\nb"},
                    OpCase{"odd_l1_l2_l3", Odd, T(u"L1¶L2¶L3"), u"", T(u"L1¶L3")},
                    OpCase{"even_l1_l2_l3", Even, T(u"L1¶L2¶L3"), u"", T(u"L2¶")},
                    OpCase{"odd_final_break", Odd, T(u"L1¶L2¶L3¶"), u"", T(u"L1¶L3¶")},
                    OpCase{"even_final_break", Even, T(u"L1¶L2¶L3¶"), u"", T(u"L2¶")},
                    OpCase{"odd_one_char_last_line", Odd, T(u"a¶b¶c"), u"", T(u"a¶c")},
                    OpCase{"even_one_char_lines", Even, T(u"a¶b¶c"), u"", T(u"b¶")},
                    OpCase{"odd_a_b", Odd, T(u"a¶b"), u"", T(u"a¶")},
                    OpCase{"odd_no_break_whole", Odd, u"one line", u"", u"one line"},
                    OpCase{"even_no_break_empty", Even, u"one line", u"", u""},
                    OpCase{"odd_empty", Odd, u"", u"", u""}, OpCase{"even_empty", Even, u"", u"", u""},
                    OpCase{"even_four_lines", Even, T(u"1¶2¶3¶4"), u"", T(u"2¶4")},
                    OpCase{"odd_empty_lines", Odd, T(u"¶¶x¶"), u"", T(u"¶x¶")},
                    OpCase{"join_example", Join, T(u"a¶b¶¶c¶"), u"", u"abc"},
                    OpCase{"join_one_char", Join, u"x", u"", u"x"},
                    OpCase{"join_lone_cr_stays", Join, u"a\rb\r\nc", u"", u"a\rbc"},
                    OpCase{"left_example", LeftSpaces, T(u"··a¶→→b¶·→·c"), u"", T(u"a¶b¶·c¶")},
                    OpCase{"left_final_break_adds_line", LeftSpaces, T(u"a¶"), u"", T(u"a¶¶")},
                    OpCase{"left_a_b", LeftSpaces, T(u"a¶b"), u"", T(u"a¶b¶")},
                    OpCase{"left_a_b_final_break", LeftSpaces, T(u"a¶b¶"), u"", T(u"a¶b¶¶")},
                    OpCase{"left_empty", LeftSpaces, u"", u"", T(u"¶")},
                    OpCase{"left_tab_space_tab", LeftSpaces, T(u"→·→x·→"), u"", T(u"x·→¶")},
                    OpCase{"left_other_blanks_stay", LeftSpaces, T(u"\u00A0a"), u"", T(u"\u00A0a¶")}),
    Name);

// Here a final break adds no line: prefixing "a¶b" and "a¶b¶" gives the same result. A line
// without the key or TAB disappears from the fragment and column results, while one with nothing
// on the wanted side leaves an empty line. In line_to_column_overlap the two words share an s: the
// first match takes it, and "eparators" is left unmatched.
INSTANTIATE_TEST_SUITE_P(
    LineByLine, LinesMenu,
    testing::Values(
        OpCase{"prefix_example", PrefixLines, T(u"a¶b"), u"x", T(u"xa¶xb¶")},
        OpCase{"prefix_final_break_two_lines", PrefixLines, T(u"a¶b¶"), u"x", T(u"xa¶xb¶")},
        OpCase{"prefix_one_char", PrefixLines, u"x", u"y", T(u"yx¶")},
        OpCase{"prefix_empty_text", PrefixLines, u"", u"y", u""},
        OpCase{"prefix_empty_line_kept", PrefixLines, T(u"a¶¶b"), u"-", T(u"-a¶-¶-b¶")},
        OpCase{"suffix_example", SuffixLines, T(u"a¶b"), u"x", T(u"ax¶bx¶")},
        OpCase{"suffix_final_break_two_lines", SuffixLines, T(u"a¶b¶"), u"x", T(u"ax¶bx¶")},
        OpCase{"suffix_blanks_kept", SuffixLines, u"a", T(u"·;·"), T(u"a·;·¶")},
        OpCase{"remove_with_case_ignored", RemoveLinesWith, T(u"Apple¶banana¶CHERRY"), u"pP",
               T(u"banana¶CHERRY¶")},
        OpCase{"remove_with_all_lines", RemoveLinesWith, T(u"ab¶xab"), u"AB", u""},
        OpCase{"remove_with_absent_key", RemoveLinesWith, T(u"a¶b"), u"z", T(u"a¶b¶")},
        OpCase{"remove_with_final_break", RemoveLinesWith, T(u"a¶b¶"), u"a", T(u"b¶")},
        OpCase{"before_example", FragmentsBefore, T(u"name=Ann¶age=5¶x¶=z"), u"=", T(u"name¶age¶¶")},
        OpCase{"before_case_ignored", FragmentsBefore, T(u"a·key·b¶c·KEY·d¶none"), u"KEY", T(u"a·¶c·¶")},
        OpCase{"before_first_of_two", FragmentsBefore, T(u"a=b=c"), u"=", T(u"a¶")},
        OpCase{"before_absent", FragmentsBefore, T(u"a¶b"), u"=", u""},
        OpCase{"before_accented_key", FragmentsBefore, T(u"caf\u00C9·au·lait"), u"\u00E9", T(u"caf¶")},
        OpCase{"after_example", FragmentsAfter, T(u"name=Ann¶age=5¶x¶z="), u"=", T(u"Ann¶5¶¶")},
        OpCase{"after_case_ignored", FragmentsAfter, T(u"a·key·b¶c·KEY·d¶none"), u"Key", T(u"·b¶·d¶")},
        OpCase{"after_first_of_two", FragmentsAfter, T(u"a=b=c¶"), u"=", T(u"b=c¶")},
        OpCase{"after_long_key", FragmentsAfter, T(u"x-->y¶-->"), u"-->", T(u"y¶¶")},
        OpCase{"column_example", Column, T(u"a→b→c¶nocol¶→x"), u"", T(u"a¶¶")},
        OpCase{"column_empty_text", Column, u"", u"", u""},
        OpCase{"swap_example", SwapAroundSeparator, T(u"k=v=w¶plain¶=ab¶ab="), u"=", T(u"v=w=k¶plain¶ab=¶=ab¶")},
        OpCase{"swap_exact_case", SwapAroundSeparator, T(u"aXb¶axb"), u"x", T(u"aXb¶bxa¶")},
        OpCase{"swap_long_separator", SwapAroundSeparator, T(u"left·<->·right"), T(u"·<->·"),
               T(u"right·<->·left¶")},
        OpCase{"swap_absent_keeps_lines", SwapAroundSeparator, T(u"a¶b¶"), u";", T(u"a¶b¶")},
        OpCase{"repeated_example", Repeated, T(u"¶a¶a¶b¶a"), u"", T(u"a¶b¶a¶")},
        OpCase{"repeated_exact_case", Repeated, T(u"a¶A¶A"), u"", T(u"a¶A¶")},
        OpCase{"repeated_leading_empty_lines", Repeated, T(u"¶¶¶x¶¶y"), u"", T(u"x¶¶y¶")},
        OpCase{"repeated_non_neighbours_kept", Repeated, T(u"a¶b¶a¶b"), u"", T(u"a¶b¶a¶b¶")},
        OpCase{"interleave_example", InterleaveLines, T(u"a¶b¶c"), T(u"1¶2"), T(u"a¶1¶b¶2¶c¶")},
        OpCase{"interleave_second_longer", InterleaveLines, T(u"a¶b¶"), T(u"1¶2¶3¶4"), T(u"a¶1¶b¶2¶3¶4¶")},
        OpCase{"interleave_second_empty", InterleaveLines, T(u"a¶b"), u"", T(u"a¶b¶")},
        OpCase{"interleave_first_empty", InterleaveLines, u"", T(u"1¶2¶"), T(u"1¶2¶")},
        OpCase{"line_to_column_example", LineToColumn, u"aseparatorsbseparators", u"", T(u"a¶b¶")},
        OpCase{"line_to_column_capital_stays", LineToColumn, u"aSeparatorsb", u"", u"aSeparatorsb"},
        OpCase{"line_to_column_overlap", LineToColumn, u"separatorseparators", u"", T(u"¶eparators")},
        OpCase{"line_to_column_none", LineToColumn, T(u"a¶b"), u"", T(u"a¶b")}),
    Name);

// A collected last line gains a break if it had none. The key of two spaces picks "a··b" and
// "a···b" but not "a·b", and a line that holds the key twice comes out once.
INSTANTIATE_TEST_SUITE_P(
    KeyLines, LinesMenu,
    testing::Values(
        OpCase{"collect_p", CollectLinesWith, T(u"Apple¶banana¶Cherry·pie"), u"P", T(u"Apple¶Cherry·pie¶")},
        OpCase{"collect_p_final_break", CollectLinesWith, T(u"Apple¶banana¶Cherry·pie¶"), u"P",
               T(u"Apple¶Cherry·pie¶")},
        OpCase{"collect_an", CollectLinesWith, T(u"Apple¶banana¶Cherry·pie"), u"AN", T(u"banana¶")},
        OpCase{"collect_only_last_line", CollectLinesWith, T(u"a¶b¶key"), u"key", T(u"key¶")},
        OpCase{"collect_one_line", CollectLinesWith, u"the key", u"KEY", T(u"the·key¶")},
        OpCase{"collect_case_ignored", CollectLinesWith, T(u"x¶apple·pie"), u"APPLE", T(u"apple·pie¶")},
        OpCase{"collect_twice_in_a_line_once", CollectLinesWith, T(u"aa¶b¶a·a"), u"a", T(u"aa¶a·a¶")},
        OpCase{"collect_every_line", CollectLinesWith, T(u"ax¶bx"), u"x", T(u"ax¶bx¶")},
        OpCase{"collect_spaces", CollectLinesWith, T(u"a·b¶a··b¶a···b"), T(u"··"), T(u"a··b¶a···b¶")},
        OpCase{"collect_nothing", CollectLinesWith, T(u"a¶b"), u"z", u""},
        OpCase{"collect_empty_key", CollectLinesWith, T(u"a¶b"), u"", u""},
        OpCase{"collect_empty_text", CollectLinesWith, u"", u"a", u""},
        OpCase{"collect_empty_lines_between", CollectLinesWith, T(u"k1¶¶¶k2¶"), u"k", T(u"k1¶k2¶")},
        OpCase{"collect_lone_cr_inside_line", CollectLinesWith, u"a\rkey\r\nb", u"key", T(u"a\rkey¶")}),
    Name);

// ---- The rules, rendered plainly: GetLine for every line, fresh searches. ----

bool Holds(TextView line, TextView key) { return ToLower(line).find(ToLower(key)) != Text::npos; }

// Lines are numbered by CountLines, not cut from the text, so the rules built on this share its
// view of a lone CR: "a\rbc" counts as two lines, the second one empty, and RefPrefix with "x"
// therefore gives "xa\rbc¶x¶".
template <typename PerLine>
Text EachLine(TextView text, PerLine per_line) {
  Text out;
  // GetLine numbers from 1 and answers 0 with the first line, so a loop from 0 would give that
  // line twice.
  for (std::int64_t i = 1; i <= CountLines(text); ++i) per_line(GetLine(text, i), out);
  return out;
}

Text RefJoin(TextView t, TextView) {
  return EachLine(t, [](const Text& l, Text& out) { out += l; });
}
Text RefPrefix(TextView t, TextView f) {
  return EachLine(t, [&](const Text& l, Text& out) { out += Text(f) + l + u"\r\n"; });
}
Text RefSuffix(TextView t, TextView f) {
  return EachLine(t, [&](const Text& l, Text& out) { out += l + Text(f) + u"\r\n"; });
}
// An empty key is found in any line, so this rule then removes them all. The random keys include
// empty ones, so that case is compared too.
Text RefRemoveWith(TextView t, TextView k) {
  return EachLine(t, [&](const Text& l, Text& out) {
    if (!Holds(l, k)) out += l + u"\r\n";
  });
}
// The position comes from the lowered copy but cuts the original line, so the fragment keeps its
// own letter case. This works only while ToLower leaves the number of units in front of the key
// unchanged.
Text RefBefore(TextView t, TextView k) {
  return EachLine(t, [&](const Text& l, Text& out) {
    const std::size_t p = ToLower(l).find(ToLower(k));
    if (p != Text::npos) out += l.substr(0, p) + u"\r\n";
  });
}
// Only the first key in a line counts: in "a=b=c" the "=" is at 1 and the fragment is "b=c". A key
// at the very end makes substr start at the line's length, which is valid and gives an empty
// fragment.
Text RefAfter(TextView t, TextView k) {
  return EachLine(t, [&](const Text& l, Text& out) {
    const std::size_t p = ToLower(l).find(ToLower(k));
    if (p != Text::npos) out += l.substr(p + k.size()) + u"\r\n";
  });
}
// Unlike the key rules, this search is exact about case. With "k=v=w" and "=", p is 1 and the
// result is "v=w", "=" and "k" in that order. An empty separator is found at 0 and leaves the line
// as it was.
Text RefSwap(TextView t, TextView s) {
  return EachLine(t, [&](const Text& l, Text& out) {
    const std::size_t p = l.find(s);
    out += (p == Text::npos ? l : l.substr(p + s.size()) + Text(s) + l.substr(0, p)) + u"\r\n";
  });
}
// Only neighbours are compared, so a line may come back later. As previous starts empty, empty
// lines at the top equal it and are dropped: "¶a¶a¶b¶a" gives "a¶b¶a¶".
Text RefRepeated(TextView t, TextView) {
  Text previous;
  return EachLine(t, [&](const Text& l, Text& out) {
    if (l != previous) out += l + u"\r\n";
    previous = l;
  });
}
// The loop runs to the larger count, so when one text is used up the rest of the other follows
// without gaps.
Text RefInterleave(TextView a, TextView b) {
  Text out;
  const std::int64_t m = CountLines(a), n = CountLines(b);
  for (std::int64_t i = 1; i <= std::max(m, n); ++i) {
    if (i <= m) out += GetLine(a, i) + u"\r\n";
    if (i <= n) out += GetLine(b, i) + u"\r\n";
  }
  return out;
}

// The pieces between CR LF pairs, the last one included.
std::vector<Text> Pieces(TextView t) {
  std::vector<Text> pieces;
  std::size_t start = 0;
  // Each round steps over both units of the pair. A CR directly in front of a pair stays in its
  // piece: "a\r\r\nb" gives "a\r" and "b".
  for (std::size_t br; (br = t.find(u"\r\n", start)) != TextView::npos; start = br + 2) {
    pieces.emplace_back(t.substr(start, br - start));
  }
  // Added even when empty, so there is at least one piece, also for an empty text. RefInsert reads
  // pieces[0] and RefCollect calls back() on the strength of this.
  pieces.emplace_back(t.substr(start));
  return pieces;
}

// The doubled break goes only between pieces, so a text without a pair comes back unchanged and a
// final break becomes two.
Text RefInsert(TextView t, TextView) {
  const std::vector<Text> pieces = Pieces(t);
  Text out = pieces[0];
  for (std::size_t i = 1; i < pieces.size(); ++i) out += u"\r\n\r\n" + pieces[i];
  return out;
}
Text RefLeftSpaces(TextView t, TextView) {
  Text out;
  for (Text piece : Pieces(t)) {
    // The order matters: one run of TABs goes, then one of spaces, then one of TABs. "·→·c" loses
    // a space and a TAB but keeps its second space. If nothing but the blank is left, the search
    // gives npos and erase takes the whole piece.
    for (char16_t blank : {u'\t', u' ', u'\t'}) piece.erase(0, piece.find_first_not_of(blank));
    out += piece + u"\r\n";
  }
  return out;
}
Text RefCollect(TextView t, TextView k) {
  std::vector<Text> lines = Pieces(t);
  if (lines.back().empty()) lines.pop_back();  // the empty piece behind a final break is no line
  Text out;
  for (const Text& l : lines) {
    // The empty key needs its own test because Holds is true for it on any line, while collecting
    // with it must give nothing.
    if (!k.empty() && Holds(l, k)) out += l + u"\r\n";
  }
  return out;
}
// The steps of the alternate-line extraction, with 1-based positions.
Text RefAlternate(TextView t, LineParity parity) {
  const auto n = static_cast<std::int64_t>(t.size());
  // Positions go in and come out 1-based, which leaves 0 free to mean that no CR was found.
  auto cr_from = [&](std::int64_t start) -> std::int64_t {  // 0 when none
    if (start > n) return 0;
    const std::size_t p = t.find(u'\r', static_cast<std::size_t>(start - 1));
    return p == TextView::npos ? 0 : static_cast<std::int64_t>(p) + 1;
  };
  std::int64_t start = 1;
  // Even lines start behind the first break; without a CR there is no second line. Any CR ends a
  // line here, and the unit behind it is passed over without a check that it is LF.
  if (parity == LineParity::kEven) {
    const std::int64_t c = cr_from(1);
    if (c == 0) return Text();
    start = c + 2;
  }
  Text out;
  for (;;) {
    const std::int64_t c = cr_from(start);
    if (c == 0) {
      // If the CR of the skipped line is the last unit, start is n + 2 and substr would throw, so
      // the tail is added only when there is one.
      if (start <= n) out += t.substr(static_cast<std::size_t>(start - 1));
      return out;
    }
    // The length covers the line, its CR and the unit behind it. For the odd lines of "L1¶L2¶L3",
    // start is 1 and c is 3, so 4 units are copied; the next CR is at 7, start becomes 9, and "L3"
    // is added as the tail.
    out += t.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(c - start + 2));
    const std::int64_t next = cr_from(c + 1);
    if (next == 0) return out;
    start = next + 2;
  }
}
Text RefOdd(TextView t, TextView) { return RefAlternate(t, LineParity::kOdd); }
Text RefEven(TextView t, TextView) { return RefAlternate(t, LineParity::kEven); }
Text RefReplace(TextView t, TextView f) {
  // Without this return an empty fragment would be found at start each time and the loop below
  // would not end.
  if (f.empty()) return Text(t);  // nothing to replace
  Text out;
  std::size_t start = 0;
  for (std::size_t at; (at = t.find(f, start)) != TextView::npos; start = at + f.size()) {
    out += Text(t.substr(start, at - start)) + u"<>";
  }
  return out + Text(t.substr(start));
}
// Neither character of the replacement is among the random tokens, so replaced places cannot be
// mistaken for original text.
Text Replace(TextView t, TextView f) { return ReplaceAll(t, f, u"<>"); }

struct RuleCase {
  const char* name;
  Op op;
  Op rule;
  bool key_may_break_lines;  // the key or second text may hold CR and LF
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class LinesMenuRule : public testing::TestWithParam<RuleCase> {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Random texts of letters in both cases, blanks, CR LF pairs and lone CR and
// LF; lines longer than a search block, so the vector paths run too.
Text RandomText(std::mt19937& rng, std::size_t max_tokens, bool with_breaks) {
  static const std::u16string_view kTokens[] = {u"a",      u"A",      u"b",    u"B",    u"=",  u" ", u"\t",
                                                u"\u00C9", u"\u00E9", u"\r\n", u"\r\n", u"\r", u"\n"};
  // Without breaks the last four entries are left out, and 13 - 4 = 9 choices remain. Tokens with
  // CR or LF must therefore stay at the end of the table, and the 4 must follow their number. The
  // pair is listed twice to be drawn twice as often.
  const std::size_t choices = with_breaks ? std::size(kTokens) : std::size(kTokens) - 4;
  Text out;
  const std::size_t n = rng() % (max_tokens + 1);
  for (std::size_t i = 0; i < n; ++i) out += kTokens[rng() % choices];
  return out;
}

TEST_P(LinesMenuRule, AgreesWithThePlainRuleOnRandomTexts) {
  const RuleCase& c = GetParam();
  // The seed is fixed, so a failing round fails again on the next run, and the operations with
  // short arguments are all given the same texts.
  std::mt19937 rng(1234);
  for (int round = 0; round < 4000; ++round) {
    const Text text = RandomText(rng, 60, true);
    // A key of at most 3 tokens has a fair chance of turning up in a text of up to 60, and may be
    // empty. Interleaving gets a second text with breaks of its own.
    const Text argument = c.key_may_break_lines ? RandomText(rng, 30, true) : RandomText(rng, 3, false);
    ASSERT_EQ(c.op(text, argument), c.rule(text, argument))
        << "round " << round << ", text of " << text.size() << " units";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesMenuRule,
    testing::Values(
        RuleCase{"insert", Insert, RefInsert, false}, RuleCase{"odd", Odd, RefOdd, false},
        RuleCase{"even", Even, RefEven, false}, RuleCase{"join", Join, RefJoin, false},
        RuleCase{"left_spaces", LeftSpaces, RefLeftSpaces, false},
        RuleCase{"interleave", InterleaveLines, RefInterleave, true},
        RuleCase{"prefix", PrefixLines, RefPrefix, false}, RuleCase{"suffix", SuffixLines, RefSuffix, false},
        RuleCase{"remove_with", RemoveLinesWith, RefRemoveWith, false},
        RuleCase{"before", FragmentsBefore, RefBefore, false}, RuleCase{"after", FragmentsAfter, RefAfter, false},
        RuleCase{"swap", SwapAroundSeparator, RefSwap, false}, RuleCase{"repeated", Repeated, RefRepeated, false},
        RuleCase{"collect", CollectLinesWith, RefCollect, false}, RuleCase{"replace", Replace, RefReplace, false}),
    Name);

// Counts, line lengths and key positions past 32,767 give the results the
// rules give with wide integers.
TEST(LinesMenuWide, HasNoSixteenBitLimit) {
  Text text;
  for (int i = 0; i < 40000; ++i) text += (i % 2 ? u"odd\r\n" : u"even\r\n");
  const Text long_line = Text(40000, u'x') + u"=KEY=tail";
  text += long_line;  // line 40,001, no break behind it
  EXPECT_EQ(CountLines(ExtractAlternateLines(text, LineParity::kOdd)), 20001);
  EXPECT_EQ(FragmentsAfter(text, u"key="), u"tail\r\n");
  EXPECT_EQ(FragmentsBefore(text, u"=key"), Text(40000, u'x') + u"\r\n");
  EXPECT_EQ(SwapAroundSeparator(long_line, u"=KEY="), u"tail=KEY=" + Text(40000, u'x') + u"\r\n");
  EXPECT_EQ(CountLines(PrefixLines(text, u">")), 40001);
  EXPECT_EQ(CollectLinesWith(text, u"KEY"), long_line + u"\r\n");
  EXPECT_EQ(InsertEmptyLines(long_line + u"\r\n"), long_line + u"\r\n\r\n");
  // The match is at index 20,000 and the result is 40,002 units long, so the part behind the match
  // crosses 32,767.
  const Text words = Text(20000, u'y') + u"separators" + Text(20000, u'z');
  EXPECT_EQ(ReplaceAll(words, u"separators", kLineBreak), Text(20000, u'y') + u"\r\n" + Text(20000, u'z'));
}

}  // namespace
}  // namespace molvek
