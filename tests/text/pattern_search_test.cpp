// Find and replace by a pattern: the functions of pattern_search.h, and the
// find session with "Regular expression" on.
#include "workbench/text/pattern_search.h"

#include "tests/text/fake_pane.h"
#include "workbench/text/find_session.h"
#include "workbench/text/work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace molvek {
namespace {

using testing::FakePane;

// A span is a start and a length. The search begins at from, and range, when set, confines it to a
// part of the text; an expected nullopt means no match.
struct FindCase {
  const char* name;
  Text text;
  Text pattern;
  std::int64_t from;
  std::optional<TextSpan> range;
  std::optional<TextSpan> expected;
};

class PatternFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(PatternFind, TakesTheMatch) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindNextPattern(c.text, Regex(c.pattern), c.from, c.range), c.expected);
}

// The range cases use "11 [22 33] 44" with the span 4, 5, which covers "22 33". Its end counts as
// the end of the text for the dollar sign, so 33 matches although a bracket follows. Its start
// does not hide what stands before it: the lookbehind still sees the bracket at 3. A search from
// 9, the range end, wraps to 4 and not to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternFind,
    ::testing::Values(
        FindCase{"from_the_selection", u"a1 b22", u"\\d+", 3, {}, TextSpan{4, 2}},
        FindCase{"wraps_once", u"x1 y", u"\\d", 3, {}, TextSpan{1, 1}},
        FindCase{"nothing", u"abc", u"\\d", 1, {}, std::nullopt},
        FindCase{"empty_matches_do_not_count", u"ab", u"x*", 0, {}, std::nullopt},
        FindCase{"the_first_non_empty_one", u"abxx", u"x*", 0, {}, TextSpan{2, 2}},
        FindCase{"dollar_at_the_text_end", u"11 [22 33] 44", u"\\d+$", 0, {}, TextSpan{11, 2}},
        FindCase{"dollar_at_the_range_end", u"11 [22 33] 44", u"\\d+$", 0, TextSpan{4, 5}, TextSpan{7, 2}},
        FindCase{"wraps_to_the_range_start", u"11 [22 33] 44", u"\\d+", 9, TextSpan{4, 5}, TextSpan{4, 2}},
        FindCase{"looks_behind_the_range", u"11 [22 33] 44", u"(?<=\\[)\\d+", 0, TextSpan{4, 5}, TextSpan{4, 2}},
        FindCase{"crosses_line_breaks", u"a\r\nb", u"a\\r\\nb", 0, {}, TextSpan{0, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fields are the replacement and, where given, an end marker with the text that replaces it.
// count is the number of matches replaced, which the single edit no longer shows.
struct ReplaceAllCase {
  const char* name;
  Text text;
  Text pattern;
  bool ignore_case;
  ReplaceFields fields;
  Text expected;  // the whole text afterwards
  std::int64_t count;
};

class PatternReplaceAll : public ::testing::TestWithParam<ReplaceAllCase> {};

TEST_P(PatternReplaceAll, ReplacesAsOneEdit) {
  const ReplaceAllCase& c = GetParam();
  // Planning leaves the text alone and returns one edit for all the matches; ApplyReplacement then
  // carries it out on a copy that can be compared.
  const auto all = PlanPatternReplaceAll(c.text, Regex(c.pattern, c.ignore_case), c.fields);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(ApplyReplacement(c.text, all->edit), c.expected);
  EXPECT_EQ(all->count, c.count);
  // The caret belongs directly behind the inserted text, counted from the start of the edit and
  // not from the start of the text.
  EXPECT_EQ(all->edit.caret, all->edit.start + static_cast<std::int64_t>(all->edit.inserted.size()));
}

// In the end marker row "<b>" becomes "[b]", the x between stays, and the next "</" becomes "[/".
// The last "<b>" has no "</" behind it, so it is left alone and the count is 2. In the row with
// b*, the empty match before the a is skipped and only the b is replaced. "$$" gives a dollar sign
// and "$0" the whole match, so 5 turns into $5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternReplaceAll,
    ::testing::Values(
        ReplaceAllCase{
            "groups", u"on 2026-12-20.", u"(\\d+)-(\\d+)-(\\d+)", false, {u"$3.${2}.$1"}, u"on 20.12.2026.", 1},
        ReplaceAllCase{"pairs_swapped", u"a b c d e", u"(\\w+) (\\w+)", false, {u"$2 $1"}, u"b a d c e", 2},
        ReplaceAllCase{"whole_match_and_dollar", u"x5 y6", u"\\d", false, {u"$$$0"}, u"x$5 y$6", 2},
        ReplaceAllCase{"letter_case_ignored", u"ABC abc aBc", u"abc", true, {u"-"}, u"- - -", 3},
        ReplaceAllCase{"letter_case_kept", u"ABC abc aBc", u"abc", false, {u"-"}, u"ABC - aBc", 1},
        ReplaceAllCase{"empty_matches_left_alone", u"ab", u"b*", false, {u"-"}, u"a-", 1},
        // With an end marker each span runs to it; the first match without one ends the work.
        ReplaceAllCase{"end_marker",
                       u"<b>x</b> <i>y</i> <b>z",
                       u"<(\\w)>",
                       false,
                       {u"[$1]", u"</", u"[/"},
                       u"[b]x[/b> [i]y[/i> <b>z",
                       2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatternReplaceAll, NothingMatchedGivesNothing) {
  // No match is told by an empty optional, not by an edit that changes nothing, so callers have to
  // test the result before they use it.
  EXPECT_EQ(PlanPatternReplaceAll(u"abc", Regex(u"\\d"), {u"x"}), std::nullopt);
}

TEST(PatternReplaceAll, KeepsToTheRange) {
  const Text text = u"1 [2 3] 4";
  // The span 3, 3 covers "2 3". The 1 and the 4 match the pattern too but lie outside it, so they
  // stay.
  const auto all = PlanPatternReplaceAll(text, Regex(u"\\d"), {u"#$0"}, TextSpan{3, 3});
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(ApplyReplacement(text, all->edit), u"1 [#2 #3] 4");
}

// Replace all match by match (each replacement expanded on its own) gives
// what PCRE2's own global substitution gives, for patterns that never match
// an empty text.
TEST(PatternReplaceAll, GivesWhatTheGlobalSubstitutionGives) {
  const Text text = u"cat 12 concat, Cat-34\r\nab5 b6 \u00E9t\u00E9 7\r\nlast 890";
  struct Row {
    TextView pattern;
    TextView replacement;
  };
  // The first row turns 12 into "<2|1>" and the single digit 7 into "<|7>", as a group that
  // matched nothing expands to nothing. The row with the dollar sign changes only the end of the
  // text, where 890 becomes 908, although there are line breaks before it.
  const Row rows[] = {{u"(\\d)(\\d*)", u"<$2|$1>"}, {u"\\bcat\\b", u"dog"},           {u"(?<=a)b", u"B"},
                      {u"(\\w)(\\w*)$", u"$2$1"},   {u"(\\w+)-(\\w+)", u"${2}-$1$$"}, {u"\\S+", u"[$0]"}};
  for (const Row& row : rows) {
    // The index comes from the address of the row, so the loop variable has to stay a reference
    // into the array; a copy would make the subtraction meaningless.
    SCOPED_TRACE(::testing::Message() << "row " << (&row - rows));
    const auto all = PlanPatternReplaceAll(text, Regex(row.pattern), {Text(row.replacement)});
    ASSERT_TRUE(all);
    EXPECT_EQ(ApplyReplacement(text, all->edit), ReplaceAllMatches(text, row.pattern, row.replacement).text);
  }
}

// Enough matches that the loop checks its Work several times.
Text ManyNumbers() {
  // Gives "n0 n1 n2" and so on, the digit starting again at 0 after 9: 20,000 matches in 60,000
  // units.
  Text text;
  for (int i = 0; i < 20000; ++i) text += u"n" + Text(1, static_cast<char16_t>(u'0' + i % 10)) + u" ";
  return text;
}

TEST(PatternReplaceAll, WithAWorkGivesTheSameEditAndProgressToTheTotal) {
  const Text text = ManyNumbers();
  const Regex regex(u"n(\\d)");
  // Planned before the WorkScope below exists, so this is the result of a run without progress or
  // cancelling.
  const auto expected = PlanPatternReplaceAll(text, regex, {u"<$1>"});
  ASSERT_TRUE(expected);
  std::atomic<bool> stop{false};
  std::vector<std::pair<std::int64_t, std::int64_t>> told;
  const Work work(stop, [&](std::int64_t done, std::int64_t total) { told.emplace_back(done, total); });
  // PlanPatternReplaceAll gets no Work as an argument; the scope is what makes it known. The
  // objects are declared in the order stop, told, work, scope, so that each outlives those that
  // refer to it.
  const WorkScope scope(work);
  const auto got = PlanPatternReplaceAll(text, regex, {u"<$1>"});
  ASSERT_TRUE(got);
  EXPECT_EQ(got->edit.inserted, expected->edit.inserted);
  EXPECT_EQ(got->count, expected->count);
  // With fewer than two reports the loop below would compare nothing. The progress may stand still
  // but not go back, and it has to end at the length of the text.
  ASSERT_GE(told.size(), 2u);
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].first, told[i - 1].first);
  EXPECT_EQ(told.back().first, static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(told.back().second, static_cast<std::int64_t>(text.size()));
}

TEST(PatternReplaceAll, CancelledItStopsAtItsNextCheck) {
  // The flag is set before the work begins, so the first check already throws. The long text makes
  // sure that a check is reached.
  std::atomic<bool> stop{true};
  const Work work(stop);
  const WorkScope scope(work);
  EXPECT_THROW((void)PlanPatternReplaceAll(ManyNumbers(), Regex(u"n(\\d)"), {u"x"}), WorkCancelled);
}

TEST(PatternReplacement, RefusesAnUnknownGroup) {
  // The pattern has one group, so "$2" names none. The second call covers another fault, a brace
  // that is never closed. Both are reported as RegexError, once by the plan for a single match and
  // once by the plan for all.
  const Regex regex(u"(a)");
  EXPECT_THROW((void)PlanPatternReplacement(u"a", regex, {0, 1}, {u"$2"}), RegexError);
  EXPECT_THROW((void)PlanPatternReplaceAll(u"a", regex, {u"${1"}), RegexError);
}

// ---- The find session with "Regular expression" on ----

FindRequest Pattern(TextView pattern, bool match_case = false) {
  // Letter case is ignored unless the caller asks for it, and regex is what makes the session read
  // the search text as a pattern.
  FindRequest request;
  request.search_text = Text(pattern);
  request.options.match_case = match_case;
  request.regex = true;
  return request;
}
FindRequest PatternReplacing(TextView pattern, ReplaceFields fields) {
  // Builds on Pattern with its default, so replacing ignores letter case as well.
  FindRequest request = Pattern(pattern);
  request.replace_mode = true;
  request.replace_fields = std::move(fields);
  return request;
}

class PatternSession : public ::testing::Test {
 protected:
  // The session is told which pane it works on before a test makes its first search.
  void SetUp() override { session.SearchIn(SearchPaneId::kText1); }
  // The session is built from state, and members are constructed in the order of their
  // declaration, so state has to stay first.
  SearchState state;
  FindSession session{state};
};

TEST_F(PatternSession, OkSelectsTheMatchAndFindNextGoesOn) {
  FakePane pane(u"id 12, id 345");
  EXPECT_TRUE(session.Ok(pane, Pattern(u"ID \\d+")).found);  // letter case ignored
  EXPECT_EQ(pane.Selection(), (TextSpan{0, 5}));
  // No pattern is passed here: Next goes on with the one that Ok was given, from behind the
  // selected match, and reaches "id 345" at 7.
  EXPECT_TRUE(session.Next(pane, {}).found);
  EXPECT_EQ(pane.Selection(), (TextSpan{7, 6}));
  EXPECT_EQ(session.Ok(pane, Pattern(u"ID \\d+", true)).message,
            (FindMessage{u"ID \\d+", Text(kNotFoundCaption)}));  // as typed, not lowered
}

TEST_F(PatternSession, WholeWordHasNoPartInIt) {
  FakePane pane(u"concat");
  FindRequest request = Pattern(u"cat");
  // The option is set on purpose. If it counted, the "cat" at 3 inside "concat" would not be
  // found.
  request.options.whole_word = true;
  EXPECT_TRUE(session.Ok(pane, request).found);
  EXPECT_EQ(pane.Selection(), (TextSpan{3, 3}));
}

TEST_F(PatternSession, OkReplacesWithTheGroups) {
  FakePane pane(u"x = f(a, b);");
  EXPECT_TRUE(session.Ok(pane, PatternReplacing(u"f\\((\\w+), (\\w+)\\)", {u"g($2, $1)"})).found);
  EXPECT_EQ(pane.text(), u"x = g(b, a);");
  EXPECT_EQ(pane.edits, 1);
}

TEST_F(PatternSession, ReplaceAllIsOneEditAndSaysHowMany) {
  FakePane pane(u"a1 b22 c333");
  const FindResult result = session.ReplaceAll(pane, PatternReplacing(u"(\\d)(\\d*)", {u"<$2$1>"}));
  EXPECT_EQ(pane.text(), u"a<1> b<22> c<333>");
  EXPECT_EQ(pane.edits, 1);
  EXPECT_EQ(result.message, (FindMessage{u"3 occurrences replaced.", Text(kFindCaption)}));
}

// A bad pattern, a runaway one and a bad replacement each say why and change nothing.
TEST_F(PatternSession, AFaultSaysWhyAndChangesNothing) {
  // Only the start of each message is compared, so what follows it, such as the reason behind "Bad
  // replacement: ", is left open.
  struct Fault {
    Text pattern;
    Text text;
    Text replacement;
    Text message_start;
  };
  // The pattern can split a run of 40 letters into groups in 2^39 ways, and the final "!" makes
  // each of them fail, so the engine's limit has to end the search.
  const Text runaway_text = Text(40, u'a') + u"!";
  for (const Fault& f : {Fault{u"(a", u"a(a", u"x", u"Bad pattern at position 3: missing closing parenthesis"},
                         Fault{u"^(a+)+$", runaway_text, u"x", u"The pattern was stopped: it backtracks too much"},
                         Fault{u"(a)", u"a", u"$7", u"Bad replacement: "}}) {
    for (bool all : {false, true}) {
      // The caret starts at 1 and not at 0, so that a fault which moved it to the start of the
      // text would show in the check of the selection.
      FakePane pane(f.text, {1, 0});
      const FindRequest request = PatternReplacing(f.pattern, {f.replacement});
      const FindResult result = all ? session.ReplaceAll(pane, request) : session.Ok(pane, request);
      EXPECT_FALSE(result.found);
      // Stops here when there is no message, as the lines below dereference it.
      ASSERT_TRUE(result.message.has_value());
      EXPECT_EQ(result.message->text.substr(0, f.message_start.size()), f.message_start);
      EXPECT_EQ(result.message->caption, kFindCaption);
      EXPECT_EQ(pane.text(), f.text);
      EXPECT_EQ(pane.Selection(), (TextSpan{1, 0}));
      EXPECT_EQ(pane.edits, 0);
    }
  }
}

}  // namespace
}  // namespace molvek
