/*
 * Drives a find session against an in-memory pane and checks after each call what is selected,
 * what the text has become, and what the session says or remembers. Helpers turn a search text and
 * options into a request, a table runs a single OK per case, and the later tests chain calls on
 * one pane. Chained calls depend on their order, because the selection one call leaves is where
 * the next one starts. The SearchState belongs to the test, so what the session remembers is read
 * straight from there.
 */
#include "workbench/text/find_session.h"

#include "tests/test_locale.h"
#include "tests/text/fake_pane.h"

#include <gtest/gtest.h>

#include <clocale>

namespace molvek {
namespace {

using testing::FakePane;

class FindSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseCaseTestLocale();
    session.SearchIn(SearchPaneId::kText1);
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // Declared before the session, which is built from it: members are initialised in this order.
  SearchState state;
  FindSession session{state};
};

constexpr SearchOptions kCase{.match_case = true, .whole_word = false};
constexpr SearchOptions kWord{.match_case = false, .whole_word = true};

FindRequest Search(TextView what, SearchOptions options = {}) {
  FindRequest request;
  request.search_text = Text(what);
  request.options = options;
  return request;
}
FindRequest InSelection(TextView what) {
  FindRequest request = Search(what);
  request.on_selection_only = true;
  return request;
}
// The fields come in the order replacement, end marker, replacement for the end marker, as in
// {"{{", "]]", "}}"}. The options stay at their defaults, so letter case is ignored.
FindRequest Replacing(TextView what, ReplaceFields fields, bool on_selection_only = false) {
  FindRequest request = Search(what);
  request.replace_mode = true;
  request.replace_fields = std::move(fields);
  request.on_selection_only = on_selection_only;
  return request;
}

FindMessage NotFound(TextView shown) { return {Text(shown), Text(kNotFoundCaption)}; }

// One OK on a text with a selection: what is selected afterwards, the text,
// and the message.
struct OkCase {
  const char* name;
  Text text;
  TextSpan selection;
  FindRequest request;
  TextSpan selected_after;
  // Left out, it means the OK must report found; the test derives that flag from it.
  std::optional<FindMessage> message = std::nullopt;
  std::optional<Text> text_after = std::nullopt;  // unchanged when not given
};
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class FindSessionOk : public FindSessionTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(FindSessionOk, SelectsReplacesOrSays) {
  const OkCase& c = GetParam();
  FakePane pane(c.text, c.selection);
  const FindResult result = session.Ok(pane, c.request);
  EXPECT_EQ(pane.Selection(), c.selected_after);
  EXPECT_EQ(result.message, c.message);
  EXPECT_EQ(result.found, !c.message.has_value());
  EXPECT_EQ(pane.text(), c.text_after.value_or(c.text));
  // Even a replacement that reaches to an end marker must be one edit, so that a pane can undo it
  // in one step.
  EXPECT_LE(pane.edits, 1);
}

// Spans are {start, length}. In "a cat sat" the match at 2 becomes "dog", which ends at 5, and the
// caret is expected at 6, one unit further. With the end marker missing, the text stays as it was,
// yet the OK still counts as found and selects the [[ at 2. In "xab abx" the span {2, 3} holds "b
// a", so both occurrences of ab cross its edges and neither counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSessionOk,
    ::testing::Values(
        OkCase{"finds_from_the_caret", u"one two one", {0, 0}, Search(u"one"), {0, 3}},
        OkCase{"finds_after_the_selection", u"one two one", {0, 3}, Search(u"one"), {8, 3}},
        OkCase{"wraps_around_to_the_start", u"one two one", {8, 3}, Search(u"one"), {0, 3}},
        OkCase{"ignores_case", u"Cat CAT", {0, 3}, Search(u"cAt"), {4, 3}},
        OkCase{"case_sensitive", u"Cat cat CAT", {0, 0}, Search(u"CAT", kCase), {8, 3}},
        OkCase{"whole_word_skips_words_that_hold_it", u"concat cat", {0, 0}, Search(u"cat", kWord), {7, 3}},
        OkCase{"not_found_shows_the_text_lowered", u"one two", {1, 2}, Search(u"SIX"), {1, 2}, NotFound(u"six")},
        OkCase{"not_found_case_sensitive_shows_it_as_typed",
               u"one two",
               {1, 2},
               Search(u"SIX", kCase),
               {1, 2},
               NotFound(u"SIX")},
        OkCase{"empty_search_text_is_refused",
               u"one two",
               {1, 2},
               Search(u""),
               {1, 2},
               FindMessage{Text(kEmptySearchMessage), Text(kFindCaption)}},
        OkCase{"replace_puts_the_caret_past_the_insertion",
               u"a cat sat",
               {0, 0},
               Replacing(u"cat", {u"dog"}),
               {6, 0},
               std::nullopt,
               Text(u"a dog sat")},
        OkCase{"replace_reaches_to_the_end_marker",
               u"a [[x]] c",
               {0, 0},
               Replacing(u"[[", {u"{{", u"]]", u"}}"}),
               {8, 0},
               std::nullopt,
               Text(u"a {{x}} c")},
        OkCase{"missing_end_marker_leaves_the_found_text_selected",
               u"a [[x c",
               {0, 0},
               Replacing(u"[[", {u"{{", u"]]", u"}}"}),
               {2, 2}},
        OkCase{"on_selection_only_starts_at_the_selection", u"ab ab ab ab", {3, 5}, InSelection(u"ab"), {3, 2}},
        OkCase{"on_selection_only_counts_only_whole_occurrences_inside",
               u"xab abx",
               {2, 3},
               InSelection(u"ab"),
               {2, 3},
               NotFound(u"ab")},
        OkCase{"on_selection_only_with_nothing_selected_finds_nothing",
               u"ab ab",
               {2, 0},
               InSelection(u"ab"),
               {2, 0},
               NotFound(u"ab")}));

// Q is not in the pane's text, yet the state still takes it with its options and fields. The
// second request sets none of these, and the state must go back to the defaults instead of keeping
// the old values.
TEST_F(FindSessionTest, EachOkTakesEveryFieldAsItStands) {
  FakePane pane(u"x");
  FindRequest request = Replacing(u"Q", {u"r", u"end", u"e"});
  request.options = {.match_case = true, .whole_word = true};
  session.Ok(pane, request);
  EXPECT_EQ(state.SearchText, u"Q");
  EXPECT_TRUE(state.MatchCase);
  EXPECT_TRUE(state.WholeWord);
  EXPECT_TRUE(state.ReplaceMode);
  EXPECT_EQ(state.LastReplaceFields.end_marker, u"end");

  session.Ok(pane, Search(u"R"));
  EXPECT_EQ(state.SearchText, u"R");
  EXPECT_FALSE(state.MatchCase);
  EXPECT_FALSE(state.WholeWord);
  EXPECT_FALSE(state.ReplaceMode);
  EXPECT_TRUE(state.LastReplaceFields.end_marker.empty());
}

TEST_F(FindSessionTest, FindNextAsksForAPaneThenATextThenSearches) {
  SearchState fresh;
  FindSession other(fresh);
  EXPECT_EQ(other.NextStep(), FindNextStep::kChoosePane);
  other.SearchIn(SearchPaneId::kText2);
  EXPECT_EQ(other.pane(), SearchPaneId::kText2);
  EXPECT_EQ(other.NextStep(), FindNextStep::kAskForText);
  FakePane pane(u"ab ab");
  other.Ok(pane, Search(u""));
  EXPECT_EQ(other.NextStep(), FindNextStep::kAskForText);
  other.Ok(pane, Search(u"ab"));
  EXPECT_EQ(other.NextStep(), FindNextStep::kSearch);
}

TEST_F(FindSessionTest, FindNextRepeatsTheLastSearchAndWraps) {
  FakePane pane(u"one two one");
  session.Ok(pane, Search(u"one"));
  ASSERT_EQ(pane.Selection(), (TextSpan{0, 3}));
  EXPECT_TRUE(session.Next(pane, {}).found);
  EXPECT_EQ(pane.Selection(), (TextSpan{8, 3}));
  EXPECT_TRUE(session.Next(pane, {}).found);
  EXPECT_EQ(pane.Selection(), (TextSpan{0, 3}));
}

// Each replacement leaves the caret past its insertion, so the next call takes the next ab. Fields
// given to Next serve that call without being stored: after YY the state still holds X from the
// last OK.
TEST_F(FindSessionTest, FindNextReplacesWithTheFieldsItIsGiven) {
  FakePane pane(u"ab ab ab");
  session.Ok(pane, Replacing(u"ab", {u"X"}));
  EXPECT_EQ(pane.text(), u"X ab ab");
  session.Next(pane, {u"YY"});  // the Find window's fields as they stand now
  EXPECT_EQ(pane.text(), u"X YY ab");
  session.Next(pane, state.LastReplaceFields);  // the window closed: the last OK's
  EXPECT_EQ(pane.text(), u"X YY X");
  EXPECT_EQ(pane.edits, 3);
}

// The first OK leaves {3, 2} selected inside the range {3, 5}. The second must recognise that
// selection as the session's own and keep the old range; with {3, 2} as a new range it could only
// find the same occurrence again.
TEST_F(FindSessionTest, RepeatedOksWalkTheSelectionAndWrapInsideIt) {
  FakePane pane(u"ab ab ab ab", {3, 5});
  session.Ok(pane, InSelection(u"ab"));
  EXPECT_EQ(pane.Selection(), (TextSpan{3, 2}));
  session.Ok(pane, InSelection(u"ab"));
  EXPECT_EQ(pane.Selection(), (TextSpan{6, 2}));
  session.Ok(pane, InSelection(u"ab"));
  EXPECT_EQ(pane.Selection(), (TextSpan{3, 2}));  // back to the range's start, not the text's
  EXPECT_EQ(state.Range, (TextSpan{3, 5}));
}

TEST_F(FindSessionTest, ASelectionMadeSinceIsANewRange) {
  FakePane pane(u"ab ab ab ab", {3, 5});
  session.Ok(pane, InSelection(u"ab"));
  pane.Select({0, 2});
  session.Ok(pane, InSelection(u"ab"));
  EXPECT_EQ(state.Range, (TextSpan{0, 2}));
  EXPECT_EQ(pane.Selection(), (TextSpan{0, 2}));
}

// Replacing ab with xyz adds one unit, so the range grows from 5 to 6 and still ends right after
// the second ab. After the second replacement the last ab starts at 8, outside the range, and a
// search that wraps inside it meets only xyz.
TEST_F(FindSessionTest, ReplacingInsideTheSelectionFollowsTheRangeAndStopsAtItsEnd) {
  FakePane pane(u"ab ab ab", {0, 5});
  const FindRequest request = Replacing(u"ab", {u"xyz"}, true);
  session.Ok(pane, request);
  EXPECT_EQ(pane.text(), u"xyz ab ab");
  EXPECT_EQ(state.Range, (TextSpan{0, 6}));
  session.Ok(pane, request);
  EXPECT_EQ(pane.text(), u"xyz xyz ab");
  const FindResult last = session.Ok(pane, request);
  EXPECT_EQ(last.message, NotFound(u"ab"));
  EXPECT_EQ(pane.text(), u"xyz xyz ab");  // the "ab" past the range stays
}

// The range {0, 5} holds "a [[x", and the marker ]] starts at 5, just outside. It counts as
// missing, so the found [[ is selected and nothing is replaced.
TEST_F(FindSessionTest, AnEndMarkerOutsideTheRangeReplacesNothing) {
  FakePane pane(u"a [[x]] c", {0, 5});
  const FindRequest request = Replacing(u"[[", {u"{{", u"]]", u"}}"}, true);
  EXPECT_TRUE(session.Ok(pane, request).found);
  EXPECT_EQ(pane.text(), u"a [[x]] c");
  EXPECT_EQ(pane.Selection(), (TextSpan{2, 2}));
}

TEST_F(FindSessionTest, ChoosingTheOtherPaneDropsTheRange) {
  FakePane pane(u"ab ab ab ab", {3, 5});
  session.Ok(pane, InSelection(u"ab"));
  // Naming the pane already in use changes nothing, so the range survives it.
  session.SearchIn(SearchPaneId::kText1);
  EXPECT_TRUE(state.Range.has_value());
  session.SearchIn(SearchPaneId::kText2);
  EXPECT_FALSE(state.Range.has_value());
  EXPECT_FALSE(state.LeftSelection.has_value());
}

TEST_F(FindSessionTest, OkWithoutOnSelectionOnlyDropsTheRange) {
  FakePane pane(u"ab ab ab ab", {3, 5});
  session.Ok(pane, InSelection(u"ab"));
  session.Ok(pane, Search(u"ab"));
  EXPECT_FALSE(state.Range.has_value());
  EXPECT_EQ(pane.Selection(), (TextSpan{6, 2}));
}

// The caret at 4 does not limit the work: the "one" at 0 is replaced too, and so is ONE because
// case is ignored. The caret ends at 9, the length of the new text. Unlike a successful OK, this
// success carries a message.
TEST_F(FindSessionTest, ReplaceAllIsOneEditAndSaysHowMany) {
  FakePane pane(u"one two one ONE", {4, 0});
  const FindResult result = session.ReplaceAll(pane, Replacing(u"one", {u"1"}));
  EXPECT_EQ(pane.text(), u"1 two 1 1");
  EXPECT_EQ(pane.edits, 1);
  EXPECT_TRUE(result.found);
  EXPECT_EQ(result.message, (FindMessage{u"3 occurrences replaced.", Text(kFindCaption)}));
  EXPECT_EQ(pane.Selection(), (TextSpan{9, 0}));
  EXPECT_EQ(state.SearchText, u"one");  // Find next goes on with the same search
}

TEST_F(FindSessionTest, ReplaceAllOfOneSaysOccurrence) {
  FakePane pane(u"ab");
  EXPECT_EQ(session.ReplaceAll(pane, Replacing(u"a", {u"x"})).message,
            (FindMessage{u"1 occurrence replaced.", Text(kFindCaption)}));
}

// The range {1, 5} is "[XbX]"; two replacements add one unit each, so it becomes 7 long. The X at
// either end of the text lies outside it and stays.
TEST_F(FindSessionTest, ReplaceAllOnSelectionOnlyKeepsToItAndSelectsItsNewText) {
  FakePane pane(u"X[XbX]X", {1, 5});
  session.ReplaceAll(pane, Replacing(u"X", {u"--"}, true));
  EXPECT_EQ(pane.text(), u"X[--b--]X");
  EXPECT_EQ(pane.edits, 1);
  EXPECT_EQ(pane.Selection(), (TextSpan{1, 7}));
  EXPECT_EQ(state.Range, (TextSpan{1, 7}));
}

TEST_F(FindSessionTest, ReplaceAllWithNothingFoundOrNothingTypedEditsNothing) {
  FakePane pane(u"abc", {1, 1});
  EXPECT_EQ(session.ReplaceAll(pane, Replacing(u"X", {u"-"})).message, NotFound(u"x"));
  EXPECT_EQ(session.ReplaceAll(pane, Replacing(u"", {u"-"})).message,
            (FindMessage{Text(kEmptySearchMessage), Text(kFindCaption)}));
  EXPECT_EQ(pane.edits, 0);
  EXPECT_EQ(pane.Selection(), (TextSpan{1, 1}));
}

}  // namespace
}  // namespace molvek
