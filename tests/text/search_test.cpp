/*
 * Checks text search and replacement: finding the next occurrence, planning and applying one
 * replacement, replacing all, and keeping to a range. Tables of named rows pin down the edge
 * cases, while seeded random rounds compare FindNext with a slow reference search and with itself
 * reading the text in small pieces. PlanReplacement gives an edit and ApplyReplacement turns it
 * into new text, after which a range must go through RangeAfterEdit before the next search.
 * Positions and lengths count UTF-16 units, and a TextSpan is a start and a length. The
 * process-wide C locale is shared state, so tests that compare letters beyond ASCII run in a
 * fixture that sets and resets it.
 */
#include "workbench/text/search.h"

#include "tests/test_locale.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/replace.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <random>

namespace molvek {
namespace {

// Letter case follows the locale, as in the programs.
class InUtf8Locale : public testing::Test {
 protected:
  // Runs before each test, so no test depends on the locale an earlier one left behind.
  void SetUp() override { molvek::UseCaseTestLocale(); }
  // setlocale changes the whole process; going back to "C" keeps the case-test locale from leaking
  // into tests that don't use this fixture.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};
// Joins the locale fixture with a parameter source. WithParamInterface is used instead of
// TestWithParam because the latter brings its own testing::Test base, which would clash with the
// one in InUtf8Locale.
template <class Case>
class CasesInUtf8Locale : public InUtf8Locale, public testing::WithParamInterface<Case> {};

// Relies on the defaults of SearchOptions: the rows below need both to be off, so that "Cat" finds
// "CAT" and "cat" is found inside "concat".
constexpr SearchOptions kPlain{};
// Whole words with case ignored. Unlike a plain search, this one is expected not to wrap around to
// the start.
constexpr SearchOptions kWord{.match_case = false, .whole_word = true};
constexpr SearchOptions kCase{.match_case = true, .whole_word = false};

// One call of FindNext and its result. Rows leave out `range` to search the whole text; nothing in
// `expected` means that no occurrence is accepted.
struct FindCase {
  const char* name;
  Text text;
  Text what;
  std::int64_t from;  // where the pane's selection ends
  SearchOptions options;
  std::optional<std::int64_t> expected;
  std::optional<TextSpan> range = std::nullopt;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

using FindNextTest = CasesInUtf8Locale<FindCase>;

// The position alone is compared, since the length of an occurrence is that of the search text.
TEST_P(FindNextTest, AcceptsTheRightOccurrence) {
  const FindCase& c = GetParam();
  // Only rows that ignore case can depend on the C library's mapping, so rows with exact case are
  // never skipped.
  if (!c.options.match_case && NeedsAstralCase(c.what)) {
    GTEST_SKIP() << "the C library here maps no letter beyond U+FFFF";
  }
  EXPECT_EQ(FindNext(c.text, c.what, c.from, c.options, c.range), c.expected);
}

// A wrapped search starts again at 0 and isn't cut off at the old start: "abc" in "xabcx" from 2
// is found at 1. A range limits where an occurrence may lie, but word edges are judged in the
// whole text: with TextSpan{0, 3} over "cats cat", the "s" at 3 still rules out the first "cat".
// TextSpan{4, 6} ends at 10, so the "cat" at 8 to 11 sticks out and the search wraps to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNextTest,
    testing::Values(
        // one two one: 0, then 8, then around to 0.
        FindCase{"first_from_caret_at_start", u"one two one", u"one", 0, kPlain, 0},
        FindCase{"next_after_selection", u"one two one", u"one", 3, kPlain, 8},
        FindCase{"wraps_around_once", u"one two one", u"one", 11, kPlain, 0},
        FindCase{"nothing_from_start_does_not_wrap", u"one two one", u"six", 0, kPlain, std::nullopt},
        FindCase{"nothing_anywhere_after_wrap", u"one two one", u"six", 5, kPlain, std::nullopt},
        FindCase{"wrap_finds_one_straddling_the_start", u"xabcx", u"abc", 2, kPlain, 1},
        FindCase{"selection_end_past_text_wraps", u"ab ab", u"ab", 99, kPlain, 0},
        FindCase{"negative_from_is_the_start", u"ab ab", u"ab", -4, kPlain, 0},
        FindCase{"range_reaching_past_the_largest_end", u"ab ab", u"ab", 1, kPlain, 3,
                 TextSpan{1, std::numeric_limits<std::int64_t>::max()}},
        FindCase{"overlapping_occurrence", u"aaa", u"aa", 1, kPlain, 1},
        FindCase{"partial_match_falls_back", u"aaab", u"aab", 0, kPlain, 1},
        FindCase{"longer_than_text", u"ab", u"abc", 0, kPlain, std::nullopt},
        FindCase{"empty_search_text_finds_nothing", u"abc", u"", 0, kPlain, std::nullopt},
        // Whole words: cat concat cat.
        FindCase{"word_at_text_start", u"cat concat cat", u"cat", 0, kWord, 0},
        FindCase{"word_skips_inside_concat", u"cat concat cat", u"cat", 3, kWord, 11},
        FindCase{"word_never_wraps", u"cat concat cat", u"cat", 14, kWord, std::nullopt},
        FindCase{"word_never_wraps_from_middle", u"cat concat", u"cat", 2, kWord, std::nullopt},
        FindCase{"word_between_hyphen_and_full_stop", u"a-cat.", u"cat", 0, kWord, 2},
        FindCase{"word_after_tab_is_no_word", u"a\tcat", u"cat", 0, kWord, std::nullopt},
        FindCase{"word_inside_cats_is_no_word", u"cats", u"cat", 0, kWord, std::nullopt},
        FindCase{"word_between_line_breaks", u"x\r\ncat\r\n", u"cat", 0, kWord, 3},
        FindCase{"word_bounded_by_lone_lf_and_backslash", u"\ncat\\", u"cat", 0, kWord, 1},
        FindCase{"word_quotes_are_word_characters", u"\"cat\" cat", u"cat", 0, kWord, 6},
        FindCase{"word_delimiters_all", u",cat;cat:cat/cat", u"cat", 6, kWord, 9},
        FindCase{"word_overlapping_candidates", u"aaa aa", u"aa", 0, kWord, 4},
        FindCase{"word_overlaps_a_rejected_one", u"x.-.-.", u".-.", 0, kWord, 3},
        // Letter case.
        FindCase{"case_off_finds_capitals", u"a CAT", u"Cat", 0, kPlain, 2},
        FindCase{"case_on_needs_exact_case", u"a CAT", u"Cat", 0, kCase, std::nullopt},
        FindCase{"case_on_exact_match", u"a CAT Cat", u"Cat", 0, kCase, 6},
        FindCase{"case_off_accented_capitals", u"\u00C9COLE", u"\u00E9cole", 0, kPlain, 0},
        FindCase{"case_off_astral_letter", u"x\U00010400y", u"\U00010428Y", 0, kPlain, 1},
        // On selection only.
        FindCase{"range_first_inside", u"cat cat cat cat", u"cat", 4, kPlain, 4, TextSpan{4, 7}},
        FindCase{"range_next_inside", u"cat cat cat cat", u"cat", 7, kPlain, 8, TextSpan{4, 7}},
        FindCase{"range_wraps_to_its_start", u"cat cat cat cat", u"cat", 11, kPlain, 4, TextSpan{4, 7}},
        FindCase{"range_from_before_it", u"cat cat cat cat", u"cat", 0, kPlain, 4, TextSpan{4, 7}},
        FindCase{"range_straddling_end_excluded", u"cat cat cat cat", u"cat", 7, kPlain, 4, TextSpan{4, 6}},
        FindCase{"range_word_never_wraps", u"cat cat cat cat", u"cat", 11, kWord, std::nullopt, TextSpan{4, 7}},
        FindCase{"range_word_edges_from_whole_text", u"cats cat", u"cat", 0, kWord, std::nullopt, TextSpan{0, 3}},
        FindCase{"range_empty", u"cat", u"cat", 0, kPlain, std::nullopt, TextSpan{1, 0}},
        FindCase{"range_beyond_text_is_clamped", u"ab ab", u"ab", 3, kPlain, 3, TextSpan{2, 99}}),
    [](const auto& info) { return std::string(info.param.name); });

// The search as the steps describe it: lower-case copies, a search from the
// selection end, each whole-word candidate rejected moving one further on,
// and one wrap-around for a plain search.
std::optional<std::int64_t> ReferenceFind(TextView text, TextView what, std::size_t from, SearchOptions options) {
  // Needed because basic_string::find reports an empty string as found at the start position,
  // whereas FindNext must find nothing.
  if (what.empty()) return std::nullopt;
  // Offsets found in the lowered copy are returned as offsets in `text`, so this reference holds
  // only as long as ToLower keeps the number of units.
  const Text t = options.match_case ? Text(text) : ToLower(text);
  const Text w = options.match_case ? Text(what) : ToLower(what);
  // A start past the end counts as the end: nothing is found there, and a plain search then goes
  // round to 0.
  std::size_t f = std::min(from, t.size());
  // The loop ends because a plain search returns at its first hit and goes back to 0 at most once,
  // while a whole-word search only moves forward.
  while (true) {
    const std::size_t p = t.find(w, f);
    if (p == Text::npos) {
      // With f at 0 the whole text has just been searched, either at once or after the wrap, so
      // another round would find nothing new.
      if (options.whole_word || f == 0) return std::nullopt;
      f = 0;
      continue;
    }
    if (!options.whole_word) return static_cast<std::int64_t>(p);
    // The ends of the text count as word edges. Testing p == 0 first also keeps t[p - 1] from
    // reading before the text.
    const bool starts = p == 0 || IsWordDelimiter(t[p - 1]);
    const bool ends = p + w.size() == t.size() || IsWordDelimiter(t[p + w.size()]);
    if (starts && ends) return static_cast<std::int64_t>(p);
    // Moves on by one unit and not by the length of the search text, since the next candidate may
    // overlap the rejected one. For ".-." in "x.-.-." the hit at 1 fails because of the "x" before
    // it, and the accepted one at 3 begins inside it.
    f = p + 1;
  }
}

using FindNextAgreesWithTheSteps = InUtf8Locale;

// Compares FindNext on a whole text with ReferenceFind over random texts, positions and options,
// without a range.
TEST_F(FindNextAgreesWithTheSteps, OnRandomTexts) {
  // The fixed seed makes every run draw the same sequence, so the round number in a failure
  // message leads back to the same input.
  std::mt19937 rng(2024);
  // Units are drawn one by one, so D801 may be followed by DC00 (U+10400, a capital), by DC28
  // (U+10428, its small letter) or by neither, which leaves half a pair.
  const Text alphabet = u"aAb -\t.\r\n\u00C9\u00E9\xD801\xDC00\xDC28";  // surrogates, whole and split
  for (int round = 0; round < 20000; ++round) {
    // Lengths run from 0 to 13, so empty texts and texts shorter than the search text come up as
    // well.
    Text text(rng() % 14, u'a');
    for (auto& c : text) c = alphabet[rng() % alphabet.size()];
    // One to three units, never empty: the empty search text has its own row in the table.
    Text what(1 + rng() % 3, u'a');
    // Three draws in four take one of the first six units of the alphabet: a, A, b, blank, hyphen
    // or tab.
    for (auto& c : what)
      c = alphabet[rng() % (rng() % 4 == 0 ? alphabet.size() : 6)];  // mostly ASCII: matches often
    // Reaches size + 1, one past the end, to cover a start that has to be brought back into the
    // text.
    const std::size_t from = rng() % (text.size() + 2);
    const SearchOptions options{.match_case = rng() % 2 == 0, .whole_word = rng() % 2 == 0};
    ASSERT_EQ(FindNext(text, what, static_cast<std::int64_t>(from), options),
              ReferenceFind(text, what, from, options))
        << "round " << round << " from " << from << " case " << options.match_case << " word "
        << options.whole_word;
  }
}

// A reader that gives more than it is asked for, as a reader that cuts only
// at character boundaries may, and checks that it is asked within the text.
class GenerousPieces final : public TextPieces {
 public:
  // Keeps only a view of `text`, so the caller's text must outlive the reader. `before` and
  // `after` are how many extra units each read gives on either side.
  GenerousPieces(TextView text, std::int64_t before, std::int64_t after)
      : text_(text), before_(before), after_(after) {}
  [[nodiscard]] std::int64_t Size() const override { return static_cast<std::int64_t>(text_.size()); }
  // Widens the request and cuts it at the ends of the text. With 2 extra before and 1 after, a
  // request for 3 to 5 in a text of 10 units gives 1 to 6. The piece carries its real start,
  // because the caller can't assume that it begins at `from`.
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override {
    // These checks don't stop the read; they mark the running test as failed if the search asks
    // for a reversed span or one outside the text.
    EXPECT_LE(0, from);
    EXPECT_LE(from, to);
    EXPECT_LE(to, Size());
    const std::int64_t start = std::max<std::int64_t>(0, from - before_);
    const std::int64_t end = std::min(Size(), to + after_);
    ++reads;
    return {start, text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))};
  }
  // Counts calls of Read, so that a test can tell how much of the text a search has asked for.
  int reads = 0;

 private:
  // Pieces handed out by Read are views into this same text, not copies.
  TextView text_;
  std::int64_t before_;
  std::int64_t after_;
};

// Texts of up to 29 units are read 1 to 5 units at a time, so occurrences, word edges and
// surrogate pairs often fall across the border between two pieces.
TEST_F(FindNextAgreesWithTheSteps, WhenTheTextIsReadInSmallPieces) {
  std::mt19937 rng(77);
  const Text alphabet = u"aAb -\t.\r\n\u00C9\u00E9\xD801\xDC00\xDC28";
  for (int round = 0; round < 20000; ++round) {
    Text text(rng() % 30, u'a');
    for (auto& c : text) c = alphabet[rng() % alphabet.size()];
    Text what(1 + rng() % 3, u'a');
    for (auto& c : what) c = alphabet[rng() % (rng() % 4 == 0 ? alphabet.size() : 6)];
    const auto from = static_cast<std::int64_t>(rng() % (text.size() + 2));
    const SearchOptions options{.match_case = rng() % 2 == 0, .whole_word = rng() % 2 == 0};
    std::optional<TextSpan> range;
    // About one round in three searches a range; the others pass none and cover the whole text.
    if (rng() % 3 == 0) {
      const auto start = static_cast<std::int64_t>(rng() % (text.size() + 1));
      // The length is at most size + 1 - start, so a range may be empty or end one unit past the
      // text, but starts no later than its end.
      range = TextSpan{start, static_cast<std::int64_t>(rng() % (text.size() + 2 - start))};
    }
    // Gives 0 to 2 units more than asked on either side. Both searches below use this one reader,
    // so the second mustn't depend on where the first stopped reading.
    GenerousPieces pieces(text, rng() % 3, rng() % 3);
    const std::int64_t piece_units = 1 + rng() % 5;
    // ReferenceFind knows no ranges, so ranged searches are checked against FindNext on the whole
    // text.
    ASSERT_EQ(FindNext(pieces, what, from, options, range, piece_units),
              FindNext(text, what, from, options, range))
        << "round " << round << " from " << from << " pieces of " << piece_units;
    // Leaves out the range and the piece size, which checks the default piece size against the
    // reference too.
    ASSERT_EQ(FindNext(pieces, what, from, options),
              ReferenceFind(text, what, static_cast<std::size_t>(from), options))
        << "round " << round;
  }
}

// The needle lies at 2 to 8, inside the first 16 units of a text of 1009. A single read proves
// that the search stops at the hit instead of loading the rest.
TEST(FindNext, ReadsOnlyUpToANearbyOccurrence) {
  const Text text = u"x needle " + Text(1000, u'y');
  GenerousPieces pieces(text, 0, 0);
  EXPECT_EQ(FindNext(pieces, u"needle", 0, kPlain, std::nullopt, 16), 2);
  EXPECT_EQ(pieces.reads, 1);
}

// Any size of piece, up to the largest, finds what the whole text does.
struct PieceSizeCase {
  const char* name;
  std::int64_t piece_units;
  std::optional<std::int64_t> expected;
};
void PrintTo(const PieceSizeCase& c, std::ostream* os) { *os << c.name; }

// Needs no locale fixture, because the text searched is plain ASCII.
class FindNextPieceSize : public testing::TestWithParam<PieceSizeCase> {};

// The "ab" at 3 lies before the start at 4, so the answer is 9. Both occurrences are lower-case
// whole words, which is why one expected value serves all three sets of options.
TEST_P(FindNextPieceSize, FindsTheSameOccurrence) {
  const Text text = u"xx ab yy ab";
  for (const SearchOptions options : {kPlain, kWord, kCase}) {
    GenerousPieces pieces(text, 0, 0);
    EXPECT_EQ(FindNext(pieces, u"ab", 4, options, std::nullopt, GetParam().piece_units), GetParam().expected);
  }
}

// The extremes matter most: adding the largest size to a position would overflow, and a size of 0
// taken literally would never move forward. Both must still find 9.
INSTANTIATE_TEST_SUITE_P(Cases, FindNextPieceSize,
                         testing::Values(PieceSizeCase{"one_unit", 1, 9}, PieceSizeCase{"the_text", 11, 9},
                                         PieceSizeCase{"largest", std::numeric_limits<std::int64_t>::max(), 9},
                                         PieceSizeCase{"none_asked", 0, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// The found span is random and needn't be an occurrence of anything, as PlanReplacement takes it
// as given.
TEST(PlanReplacement, IsTheSameWhenTheTextIsReadInPieces) {
  std::mt19937 rng(5);
  const Text alphabet = u"ab[]x ";
  for (int round = 0; round < 5000; ++round) {
    // At least one unit, because the next draw takes a remainder by text.size(), which mustn't be
    // 0.
    Text text(1 + rng() % 25, u'a');
    for (auto& c : text) c = alphabet[rng() % alphabet.size()];
    const auto start = static_cast<std::int64_t>(rng() % text.size());
    // At most what is left after `start`, so the span always lies inside the text; spans outside
    // it have their own table below.
    const auto length = static_cast<std::int64_t>(rng() % (text.size() - start + 1));
    // Zero to two units, sometimes empty or all blanks, so rounds with and without an end marker
    // both occur.
    Text marker(rng() % 3, u'a');
    for (auto& c : marker) c = alphabet[rng() % alphabet.size()];
    const ReplaceFields fields{u"<", marker, u">"};
    std::optional<TextSpan> range;
    // Starts at 0 but may end before the found span or before its end marker, where a plan can be
    // refused.
    if (rng() % 2 == 0) range = TextSpan{0, static_cast<std::int64_t>(rng() % (text.size() + 1))};
    GenerousPieces pieces(text, rng() % 3, rng() % 3);
    const auto in_pieces = PlanReplacement(pieces, start, length, fields, range, 1 + rng() % 4);
    const auto whole = PlanReplacement(text, start, length, fields, range);
    ASSERT_EQ(in_pieces.has_value(), whole.has_value()) << "round " << round;
    // Two refusals agree and leave nothing to compare. The assertion above has to come first,
    // since it makes testing `whole` alone enough before both are dereferenced.
    if (!whole) continue;
    EXPECT_EQ(in_pieces->start, whole->start);
    EXPECT_EQ(in_pieces->length, whole->length);
    EXPECT_EQ(in_pieces->inserted, whole->inserted);
    EXPECT_EQ(in_pieces->caret, whole->caret);
  }
}

TEST(FindNext, WalksTheTextLikeRepeatedFindNext) {
  // Each find moves the selection onto what it found; the walk visits every
  // plain occurrence in order and comes round again.
  const Text text = u"Cat concat CAT cat";
  // Five steps for four occurrences, the fifth showing the wrap. The starts are 0, 3, 10, 14 and
  // 18; the last is the end of the text, so the search comes back to 0.
  std::vector<std::int64_t> visited;
  std::int64_t from = 0;
  for (int i = 0; i < 5; ++i) {
    const auto found = FindNext(text, u"cat", from, kPlain);
    ASSERT_TRUE(found);
    visited.push_back(*found);
    // Three is the length of "cat": the next search starts where the found selection ends.
    from = *found + 3;
  }
  EXPECT_EQ(visited, (std::vector<std::int64_t>{0, 7, 11, 15, 0}));
}

// A search text and the form it is shown in when nothing is found: lowered if case is ignored,
// unchanged if it isn't.
struct MessageCase {
  const char* name;
  Text what;
  bool match_case;
  Text expected;
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

using NotFoundMessageTest = CasesInUtf8Locale<MessageCase>;

TEST_P(NotFoundMessageTest, ShowsTheSearchTextAsCompared) {
  EXPECT_EQ(NotFoundMessage(GetParam().what, GetParam().match_case), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotFoundMessageTest,
                         testing::Values(MessageCase{"case_off_lowers", u"Cat", false, u"cat"},
                                         MessageCase{"case_on_keeps", u"Cat", true, u"Cat"},
                                         MessageCase{"accented_capitals", u"\u00C9COLE", false, u"\u00E9cole"},
                                         MessageCase{"blanks_kept", u" Two Words ", false, u" two words "}),
                         [](const auto& info) { return std::string(info.param.name); });

// One found span to replace. `fields` holds, in order, the replacement, the end marker and what
// replaces the end marker; rows that give only the first leave the marker out.
struct ReplaceCase {
  const char* name;
  Text text;
  std::int64_t found_start;
  std::int64_t found_length;
  ReplaceFields fields;
  std::optional<Text> expected;  // nothing: no replacement
  // Compared only when a replacement is expected, so rows expecting nothing leave it at 0.
  std::int64_t caret = 0;
};
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceFoundTest : public testing::TestWithParam<ReplaceCase> {};

// Whether there is a result is asserted first, so a wrong refusal fails the row instead of
// dereferencing an empty optional.
TEST_P(ReplaceFoundTest, GivesTheNewTextAndCaret) {
  const ReplaceCase& c = GetParam();
  const auto replaced = ReplaceFound(c.text, c.found_start, c.found_length, c.fields);
  ASSERT_EQ(replaced.has_value(), c.expected.has_value());
  if (!replaced) return;
  EXPECT_EQ(replaced->text, *c.expected);
  EXPECT_EQ(replaced->caret, c.caret);
}

// The caret lands one unit behind the replaced text, but no further than the end of the text. In
// "first_x" the "--" ends at 3 and the caret is 4; in "caret_held_at_text_end" it ends at 3, which
// is the end, so the caret stays there. The end marker is looked for behind the found span only:
// in "[]]x]]" with 3 units found, the "]]" at 1 is passed over and the one at 4 is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceFoundTest,
    testing::Values(
        ReplaceCase{"first_x", u"aXbXc", 1, 1, {u"--"}, u"a--bXc", 4},
        ReplaceCase{"second_x", u"a--bXc", 4, 1, {u"--"}, u"a--b--c", 7},
        ReplaceCase{"caret_held_at_text_end", u"aX", 1, 1, {u"--"}, u"a--", 3},
        ReplaceCase{"at_first_character", u"Xab", 0, 1, {u"--"}, u"--ab", 3},
        ReplaceCase{"by_nothing", u"aXbc", 1, 1, {u""}, u"abc", 2},
        ReplaceCase{"end_marker_pair", u"a [[x]] c", 2, 2, {u"{{", u"]]", u"}}"}, u"a {{x}} c", 8},
        ReplaceCase{"end_marker_trimmed", u"a [[x]] c", 2, 2, {u"{{", u"  ]] ", u"}}"}, u"a {{x}} c", 8},
        ReplaceCase{"end_replacement_not_trimmed", u"[[x]]", 0, 2, {u"{{", u"]]", u" }} "}, u"{{x }} ", 7},
        ReplaceCase{
            "blank_end_marker_ignores_end_replacement", u"[[x]]", 0, 2, {u"{{", u"   ", u"}}"}, u"{{x]]", 3},
        ReplaceCase{"end_marker_right_after", u"[[]]z", 0, 2, {u"<", u"]]", u">"}, u"<>z", 3},
        ReplaceCase{"end_marker_first_after_only", u"[[a]]b]]", 0, 2, {u"<", u"]]", u">"}, u"<a>b]]", 4},
        ReplaceCase{"end_marker_inside_and_after", u"[]]x]]", 0, 3, {u"<", u"]]", u">"}, u"<x>", 3},
        ReplaceCase{"end_marker_only_inside", u"[]]x", 0, 3, {u"<", u"]]", u">"}, std::nullopt},
        ReplaceCase{"end_marker_only_before", u"]] [[x", 3, 2, {u"<", u"]]", u">"}, std::nullopt},
        ReplaceCase{"end_marker_exact_case", u"<b>x</B>", 0, 3, {u"[", u"</b>", u"]"}, std::nullopt},
        ReplaceCase{"end_marker_keeps_line_breaks", u"(a\r\nb) c", 0, 1, {u"[", u")", u"]"}, u"[a\r\nb] c", 7}),
    [](const auto& info) { return std::string(info.param.name); });

// 70000 is more than a 16-bit number can hold, so a position or length cut to 16 bits would show
// up here. The caret adds up from the start, "{{", the middle, "}}" and one unit more.
TEST(ReplaceFound, SpansBeyondSixteenBits) {
  const Text middle(70000, u'x');
  const Text text = u"a [[" + middle + u"]] c";
  const auto replaced = ReplaceFound(text, 2, 2, {u"{{", u"]]", u"}}"});
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->text, u"a {{" + middle + u"}} c");
  EXPECT_EQ(replaced->caret, 2 + 2 + 70000 + 2 + 1);
}

// The edit covers both markers and all that lies between them: the 5 units of "[[x]]" from 2 to 7
// are swapped for "{{x}}" in one step.
TEST(PlanReplacement, IsOneEditThatApplyReproduces) {
  const Text text = u"a [[x]] c";
  const auto edit = PlanReplacement(text, 2, 2, {u"{{", u"]]", u"}}"});
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->start, 2);
  EXPECT_EQ(edit->length, 5);
  EXPECT_EQ(edit->inserted, u"{{x}}");
  EXPECT_EQ(edit->caret, 8);
  EXPECT_EQ(ApplyReplacement(text, *edit), u"a {{x}} c");
}

struct OutsideCase {
  const char* name;
  std::int64_t start;
  std::int64_t length;
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class PlanReplacementOutside : public testing::TestWithParam<OutsideCase> {};

// A span that isn't wholly inside the three units of "abc" must give no edit, whatever its numbers
// are.
TEST_P(PlanReplacementOutside, RefusesAFoundSpanOutsideTheText) {
  EXPECT_FALSE(PlanReplacement(u"abc", GetParam().start, GetParam().length, {u"x"}));
}

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

// With the largest values, start + length doesn't fit in 64 bits, so a bounds check that simply
// adds them would overflow. The last row shows that even an empty span is refused when it starts
// behind the end.
INSTANTIATE_TEST_SUITE_P(Cases, PlanReplacementOutside,
                         testing::Values(OutsideCase{"past_the_end", 2, 2}, OutsideCase{"before_the_start", -1, 1},
                                         OutsideCase{"largest_length", 1, kLargest},
                                         OutsideCase{"largest_start_and_length", kLargest, kLargest},
                                         OutsideCase{"start_past_the_end", 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The closing "]]" lies at 9 to 11. A range ending at 10 cuts it in half and there is no edit; one
// unit more takes it in.
TEST(PlanReplacement, EndMarkerMustLieInsideTheRange) {
  const Text text = u"[[a]] [[b]]";
  EXPECT_FALSE(PlanReplacement(text, 6, 2, {u"<", u"]]", u">"}, TextSpan{0, 10}));
  const auto edit = PlanReplacement(text, 6, 2, {u"<", u"]]", u">"}, TextSpan{0, 11});
  ASSERT_TRUE(edit);
  EXPECT_EQ(ApplyReplacement(text, *edit), u"[[a]] <b>");
}

TEST(RangeAfterEdit, FollowsItsTextThroughReplacements) {
  // Replace every X inside "[XbX]" of "X[XbX]X" by "--", walking the range.
  Text text = u"X[XbX]X";
  // Start 1 and length 5 cover "[XbX]" and leave out the X on either side.
  TextSpan range{1, 5};
  std::int64_t from = range.start;
  while (const auto found = FindNext(text, u"X", from, kCase, range)) {
    // A plain search wraps to the start of the range, so a hit before `from` would mean a second
    // round over text already handled.
    if (*found < from) break;  // came round again: done
    const auto edit = PlanReplacement(text, *found, 1, {u"--"}, range);
    ASSERT_TRUE(edit);
    // The text, the range and the start must move on together, because the next search reads all
    // three as positions in the edited text. The range grows from {1, 5} to {1, 6} and then {1,
    // 7}, one unit for each X that becomes "--".
    text = ApplyReplacement(text, *edit);
    range = RangeAfterEdit(range, *edit);
    from = edit->caret;
  }
  EXPECT_EQ(text, u"X[--b--]X");
  EXPECT_EQ(range, (TextSpan{1, 7}));
}

// A range or an edit handed in from outside may be anything: the range's
// length stops at the ends of the 64-bit range.
struct RangeEditCase {
  // A range and the size of an edit: `removed` units taken out and `inserted` units put in. Only
  // the length changes; the start is the same before and after in every row.
  const char* name;
  TextSpan range;
  std::int64_t removed;
  std::size_t inserted;
  TextSpan expected;
};
void PrintTo(const RangeEditCase& c, std::ostream* os) { *os << c.name; }

class RangeAfterEditTable : public testing::TestWithParam<RangeEditCase> {};

TEST_P(RangeAfterEditTable, GrowsOrShrinksByTheEdit) {
  const RangeEditCase& c = GetParam();
  const ReplaceEdit edit{0, c.removed, Text(c.inserted, u'x'), 0};
  EXPECT_EQ(RangeAfterEdit(c.range, edit), c.expected);
}

// The new length is the old one minus what was removed plus what was inserted: 5 - 1 + 3 = 7. In
// the last three rows that sum leaves the 64-bit range, so the length stops at the largest or
// smallest value instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeAfterEditTable,
    testing::Values(
        RangeEditCase{"grows", {1, 5}, 1, 3, {1, 7}}, RangeEditCase{"shrinks", {1, 5}, 4, 0, {1, 1}},
        RangeEditCase{"largest_grows_no_further", {0, kLargest}, 0, 2, {0, kLargest}},
        RangeEditCase{"smallest_removed", {0, 5}, std::numeric_limits<std::int64_t>::min(), 0, {0, kLargest}},
        RangeEditCase{"largest_removed", {0, -5}, kLargest, 0, {0, std::numeric_limits<std::int64_t>::min()}}),
    [](const auto& info) { return std::string(info.param.name); });

// `left_by_last` is the selection that the last find or replacement left behind. The final two
// fields are the range to search and where to start in it.
struct SelectionSearchCase {
  const char* name;
  TextSpan selection;
  std::optional<TextSpan> current_range;
  std::optional<TextSpan> left_by_last;
  TextSpan range;
  std::int64_t from;
};
void PrintTo(const SelectionSearchCase& c, std::ostream* os) { *os << c.name; }

class SearchInSelectionTest : public testing::TestWithParam<SelectionSearchCase> {};

TEST_P(SearchInSelectionTest, ChoosesRangeAndStart) {
  const SelectionSearchCase& c = GetParam();
  const SelectionSearch s = SearchInSelection(c.selection, c.current_range, c.left_by_last);
  EXPECT_EQ(s.range, c.range);
  EXPECT_EQ(s.from, c.from);
}

// An unchanged selection means that the search goes on: {6, 3} equals the one left behind, so the
// range stays {4, 10} and the start is its end, 9. Any other selection becomes the new range and
// is searched from its own start, as is one for which no range exists yet.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchInSelectionTest,
    testing::Values(
        SelectionSearchCase{"first_ok_takes_selection", {4, 10}, std::nullopt, std::nullopt, {4, 10}, 4},
        SelectionSearchCase{"selection_left_by_find_goes_on", {6, 3}, TextSpan{4, 10}, TextSpan{6, 3}, {4, 10}, 9},
        SelectionSearchCase{
            "caret_left_by_replacement_goes_on", {9, 0}, TextSpan{4, 10}, TextSpan{9, 0}, {4, 10}, 9},
        SelectionSearchCase{"new_selection_is_new_range", {0, 3}, TextSpan{4, 10}, TextSpan{6, 3}, {0, 3}, 0},
        SelectionSearchCase{"no_range_yet_ignores_left", {6, 3}, std::nullopt, TextSpan{6, 3}, {6, 3}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// `expected` is the whole resulting text, including what lies outside the range, and `count` the
// number of occurrences replaced.
struct ReplaceAllCase {
  const char* name;
  Text text;
  Text what;
  SearchOptions options;
  ReplaceFields fields;
  Text expected;
  std::int64_t count;
  std::optional<TextSpan> range = std::nullopt;
};
void PrintTo(const ReplaceAllCase& c, std::ostream* os) { *os << c.name; }

using ReplaceAllFoundTest = CasesInUtf8Locale<ReplaceAllCase>;

// What WriteReplaceAll writes, put together, and its count.
ReplacedAll Written(TextView text, TextView what, SearchOptions options, const ReplaceFields& fields) {
  // Appending copies each piece at once, so nothing here depends on how long the view passed to
  // the callback stays valid.
  ReplacedAll written;
  written.count = WriteReplaceAll(text, what, options, fields, [&](TextView piece) { written.text += piece; });
  return written;
}

TEST_P(ReplaceAllFoundTest, ReplacesEveryAcceptedOccurrence) {
  const ReplaceAllCase& c = GetParam();
  EXPECT_EQ(ReplaceAllFound(c.text, c.what, c.options, c.fields, c.range), (ReplacedAll{c.expected, c.count}));
  // WriteReplaceAll is called without a range, so only rows over the whole text can be checked
  // both ways.
  if (!c.range) {
    EXPECT_EQ(Written(c.text, c.what, c.options, c.fields), (ReplacedAll{c.expected, c.count}));
  }
}

// Written in pieces, a big result is the whole one: many occurrences, a
// replacement longer than a piece, the end marker's spans, case ignored.
TEST(WriteReplaceAll, GivesInPiecesWhatReplaceAllFoundGives) {
  // Gives 480,000 units, 12 for each turn, with "cat" as a word, inside "concat" and capitalised
  // between brackets.
  Text text;
  for (int i = 0; i < 40000; ++i) text += i % 5 == 0 ? u"[[Cat]] and " : u"cat, concat ";
  const struct {
    TextView what;
    SearchOptions options;
    ReplaceFields fields;
  } cases[] = {{u"cat", kCase, {u"dog"}},
               {u"cat", kPlain, {u"DOG!"}},
               {u"cat", kWord, {u""}},
               {u"[[", kCase, {u"<", u"]]", u">"}},
               {u"absent", kPlain, {u"x"}}};
  for (const auto& c : cases) {
    EXPECT_EQ(Written(text, c.what, c.options, c.fields), ReplaceAllFound(text, c.what, c.options, c.fields))
        << std::string(c.what.begin(), c.what.end());
  }
  // A replacement of 70000 units used twice. The search text "x" finds the capitals only because
  // kPlain ignores case.
  const Text long_one(70000, u'z');
  const Text few = u"a X b X c";
  EXPECT_EQ(Written(few, u"x", kPlain, {long_one}), ReplaceAllFound(few, u"x", kPlain, {long_one}));
}

// The search goes on behind what was replaced, so "aa" in "aaaaa" is taken at 0 and 2 and one "a"
// is left. With an end marker it goes on behind the marker: in "(a (b) c) (d)" the first "(" pairs
// with the ")" at 5, the "(" at 3 between them stays, and the next one taken is at 10. An opening
// without its end marker stops the run and stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllFoundTest,
    testing::Values(
        ReplaceAllCase{"every_one", u"aXbXc", u"X", kCase, {u"--"}, u"a--b--c", 2},
        ReplaceAllCase{"overlapping_taken_from_the_left", u"aaaaa", u"aa", kCase, {u"b"}, u"bba", 2},
        ReplaceAllCase{"replacement_not_searched_again", u"ab", u"a", kCase, {u"aa"}, u"aab", 1},
        ReplaceAllCase{"zero_occurrences", u"abc", u"x", kPlain, {u"y"}, u"abc", 0},
        ReplaceAllCase{"empty_search_text", u"abc", u"", kPlain, {u"y"}, u"abc", 0},
        ReplaceAllCase{"case_ignored", u"Cat cat CAT", u"cat", kPlain, {u"dog"}, u"dog dog dog", 3},
        ReplaceAllCase{"case_exact", u"Cat cat CAT", u"cat", kCase, {u"dog"}, u"Cat dog CAT", 1},
        ReplaceAllCase{"case_ignored_beyond_ascii", u"\u00C9t\u00E9", u"\u00E9", kPlain, {u"e"}, u"ete", 2},
        ReplaceAllCase{"whole_word", u"cat concat cat,cats", u"cat", kWord, {u"dog"}, u"dog concat dog,cats", 2},
        ReplaceAllCase{"whole_word_edges_of_the_text", u"a.a-ab a", u"a", kWord, {u"<>"}, u"<>.<>-ab <>", 3},
        ReplaceAllCase{
            "end_marker_pairs", u"[[a]] [[b]] c", u"[[", kCase, {u"{{", u" ]] ", u"}}"}, u"{{a}} {{b}} c", 2},
        ReplaceAllCase{"end_marker_search_goes_on_after_it",
                       u"(a (b) c) (d)",
                       u"(",
                       kCase,
                       {u"<", u")", u">"},
                       u"<a (b> c) <d>",
                       2},
        ReplaceAllCase{"missing_end_marker_stops", u"[[a]] [[b", u"[[", kCase, {u"<", u"]]", u">"}, u"<a> [[b", 1},
        ReplaceAllCase{"no_end_marker_at_all", u"[[a [[b", u"[[", kCase, {u"<", u"]]", u">"}, u"[[a [[b", 0},
        ReplaceAllCase{"selection_only", u"X[XbX]X", u"X", kCase, {u"--"}, u"X[--b--]X", 2, TextSpan{1, 5}},
        ReplaceAllCase{"selection_cuts_an_occurrence", u"abab", u"ab", kCase, {u"-"}, u"ab-", 1, TextSpan{1, 3}},
        ReplaceAllCase{"empty_selection", u"XX", u"X", kCase, {u"-"}, u"XX", 0, TextSpan{1, 0}},
        ReplaceAllCase{
            "selection_word_edges_from_the_whole_text", u"ab b", u"b", kWord, {u"-"}, u"ab -", 1, TextSpan{1, 3}},
        ReplaceAllCase{"end_marker_inside_the_selection",
                       u"[[a]] [[b]]",
                       u"[[",
                       kCase,
                       {u"<", u"]]", u">"},
                       u"<a> [[b]]",
                       1,
                       TextSpan{0, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// The edit runs from the first X at 3 to the end of the last at 8 and carries the unchanged " c "
// along. Its caret is 3 + 7 = 10, right behind the inserted text and not one unit further as for a
// single replacement. With no occurrence there is no edit at all.
TEST(PlanReplaceAll, IsOneEditFromTheFirstToTheLastReplaced) {
  const Text text = u"ab X c X d";
  const auto all = PlanReplaceAll(text, u"X", kCase, {u"yy"});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->count, 2);
  EXPECT_EQ(all->edit.start, 3);
  EXPECT_EQ(all->edit.length, 5);
  EXPECT_EQ(all->edit.inserted, u"yy c yy");
  EXPECT_EQ(all->edit.caret, 10);
  EXPECT_EQ(ApplyReplacement(text, all->edit), u"ab yy c yy d");
  EXPECT_FALSE(PlanReplaceAll(text, u"Z", kCase, {u"yy"}));
}

// Checks two separate implementations against each other, with exact case and no range, the one
// setting they share here.
TEST(ReplaceAllFound, AgreesWithTheExactReplaceAllOfTheLinesMenu) {
  std::mt19937 rng(13);
  const Text alphabet = u"ab .\r\n";
  for (int round = 0; round < 5000; ++round) {
    Text text(rng() % 20, u'a');
    for (auto& c : text) c = alphabet[rng() % alphabet.size()];
    Text what(1 + rng() % 3, u'a');
    // Draws from a, b and blank only, so that matches are frequent; full stops and line breaks
    // occur just in the text.
    for (auto& c : what) c = alphabet[rng() % 3];
    // Zero to two "z", a letter missing from the alphabet, so replaced places can't be mistaken
    // for original text. The empty one covers plain deletion.
    const Text with = Text(rng() % 3, u'z');
    const ReplacedAll replaced = ReplaceAllFound(text, what, kCase, {with});
    ASSERT_EQ(replaced.text, ReplaceAll(text, what, with)) << round;
  }
}

}  // namespace
}  // namespace molvek
