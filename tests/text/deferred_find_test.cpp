// The find session run on a snapshot of the pane (another thread's view of
// it) and then made on the pane: the same text, selection, undo steps, state
// and message as a run on the pane itself, step after step; and the lent text
// that the pane's thread can take back at any time.
#include "workbench/text/deferred_find.h"

#include "tests/test_locale.h"
#include "tests/text/fake_pane.h"
#include "tests/text/random_text.h"
#include "workbench/text/work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace molvek {
namespace {

using testing::FakePane;

// One click of the Find window or Find next.
using Step = std::function<FindResult(FindSession&, SearchableText&)>;

// The request is moved into the step, so a step can outlive the table row that made it and be run
// twice, once on the pane and once on the snapshot.
Step Ok(FindRequest request) {
  return [request = std::move(request)](FindSession& s, SearchableText& t) { return s.Ok(t, request); };
}
// Next takes the replace fields as they stand at that click, so a run of steps can change them
// between two clicks, as from dog to emu in replace_one_then_next.
Step Next(ReplaceFields fields = {}) {
  return [fields = std::move(fields)](FindSession& s, SearchableText& t) { return s.Next(t, fields); };
}
Step All(FindRequest request) {
  return [request = std::move(request)](FindSession& s, SearchableText& t) { return s.ReplaceAll(t, request); };
}

// The order of the fields matters: one case fills them by position, where {true, true} means
// match_case and whole_word.
struct Options {
  bool match_case = false;
  bool whole_word = false;
  bool regex = false;
  bool on_selection_only = false;
};

// Leaves replace_mode and the replace fields at the defaults of FindRequest; Replace builds on
// this and sets both.
FindRequest Find(TextView what, Options o = {}) {
  FindRequest request;
  request.search_text = Text(what);
  request.options = {.match_case = o.match_case, .whole_word = o.whole_word};
  request.regex = o.regex;
  request.on_selection_only = o.on_selection_only;
  return request;
}
FindRequest Replace(TextView what, ReplaceFields fields, Options o = {}) {
  FindRequest request = Find(what, o);
  request.replace_mode = true;
  request.replace_fields = std::move(fields);
  return request;
}

// Compares field by field with EXPECT, so one failing step shows every field that differs. A field
// added to SearchState has to be added here too, or a difference in it goes unseen.
void ExpectSameState(const SearchState& deferred, const SearchState& direct) {
  EXPECT_EQ(deferred.SearchText, direct.SearchText);
  EXPECT_EQ(deferred.MatchCase, direct.MatchCase);
  EXPECT_EQ(deferred.WholeWord, direct.WholeWord);
  EXPECT_EQ(deferred.ReplaceMode, direct.ReplaceMode);
  EXPECT_EQ(deferred.RegexMode, direct.RegexMode);
  EXPECT_EQ(deferred.SearchPane, direct.SearchPane);
  EXPECT_EQ(deferred.LastReplaceFields.replacement, direct.LastReplaceFields.replacement);
  EXPECT_EQ(deferred.LastReplaceFields.end_marker, direct.LastReplaceFields.end_marker);
  EXPECT_EQ(deferred.LastReplaceFields.end_replacement, direct.LastReplaceFields.end_replacement);
  EXPECT_EQ(deferred.Range, direct.Range);
  EXPECT_EQ(deferred.LeftSelection, direct.LeftSelection);
}

// The selection is a start and a length, not two positions: {4, 20} covers units 4 to 23. The
// steps run in order on the same state, so each one begins where the one before it left off.
struct Case {
  const char* name;
  Text text;
  TextSpan selection;
  std::vector<Step> steps;
};
// GoogleTest finds this by argument lookup and uses it to name a failing case, so it must stay in
// the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DeferredFind : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { UseCaseTestLocale(); }
  // The locale belongs to the whole process. Putting it back here, and not at the end of the test
  // body, means that it also happens after a failed assertion.
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Each step on the pane itself, and on a snapshot whose steps are then made
// on a pane of its own, read a few units at a time.
TEST_P(DeferredFind, GivesWhatTheSessionGivesOnThePane) {
  const Case& c = GetParam();
  // Two panes and two states start out equal and are kept apart, so that a difference after any
  // step comes from the deferred way of working and not from shared data.
  FakePane direct_pane(c.text, c.selection);
  FakePane deferred_pane(c.text, c.selection);
  SearchState direct_state;
  SearchState deferred_state;
  FindSession(direct_state).SearchIn(SearchPaneId::kText2);
  FindSession(deferred_state).SearchIn(SearchPaneId::kText2);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "step " << i);
    FindSession direct(direct_state);
    const FindResult expected = c.steps[i](direct, direct_pane);

    // Both the pieces and the selection are taken anew for each step, since the step before may
    // have changed the pane. Three units at a time is less than most of the searched words need,
    // so matches have to be found across piece boundaries.
    auto lent = std::make_shared<LentPieces>(deferred_pane.Pieces(0), 3);
    DeferredText snapshot(lent, deferred_pane.Selection());
    // The step works on a copy of the state. The copy replaces deferred_state once the changes
    // have been made on the pane, so that text and state move on together.
    SearchState copy = deferred_state;
    FindSession on_snapshot(copy);
    const FindResult result = c.steps[i](on_snapshot, snapshot);
    // The edit it tells of is the one made on the pane: the text before the
    // step with that span replaced is the text after it.
    Text edited = deferred_pane.text();
    // Taken before ApplyTo, so that the number of edits can be compared: a step that tells of an
    // edit must add exactly one, and a step that tells of none must add nothing. Even Replace all
    // is therefore a single edit.
    const int edits_before = deferred_pane.edits;
    // The edit is made by hand on a copy of the old text before ApplyTo touches the pane. Its span
    // counts in units of the text before the step, so it would not fit the text after it.
    if (const auto edit = snapshot.Edit()) {
      edited.replace(static_cast<std::size_t>(edit->replaced.start),
                     static_cast<std::size_t>(edit->replaced.length), edit->inserted);
    }
    snapshot.ApplyTo(deferred_pane);
    EXPECT_EQ(snapshot.Edit().has_value(), deferred_pane.edits == edits_before + 1);
    EXPECT_EQ(edited, deferred_pane.text());
    deferred_state = copy;

    EXPECT_EQ(result.found, expected.found);
    EXPECT_EQ(result.message, expected.message);
    EXPECT_EQ(deferred_pane.text(), direct_pane.text());
    EXPECT_EQ(deferred_pane.Selection(), direct_pane.Selection());
    // Equal texts are not enough: the number of edits must agree too, or the deferred pane would
    // have other undo steps than the direct one.
    EXPECT_EQ(deferred_pane.edits, direct_pane.edits);
    ExpectSameState(deferred_state, direct_state);
  }
}

// Holds cat in upper and lower case, inside longer words, next to punctuation, between brackets
// and after a line break. The selections in the cases are offsets into this text, so changing it
// moves what they cover.
const Text kWords = u"Cat concat cat, CAT-cat. cat\r\ncatalogue [[cat]] cat";

// Selection {4, 20} covers "concat cat, CAT-cat.", with matches at 7, 11, 16 and 20 when case is
// ignored; the fifth Ok has to wrap inside the range. With whole words from 20 on there are
// matches at 20, 25, 42 and 48, so the fifth search has none left. In the regex case, {3, 8}
// covers "b22 c333" and leaves a1 and d4 outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeferredFind,
    ::testing::Values(
        Case{"find_then_find_next_wraps",
             kWords,
             {0, 0},
             {Ok(Find(u"cat")), Next(), Next(), Next(), Next(), Next()}},
        Case{"case_sensitive", kWords, {5, 0}, {Ok(Find(u"CAT", {.match_case = true})), Next(), Next()}},
        Case{"whole_word_stops_at_the_end",
             kWords,
             {20, 0},
             {Ok(Find(u"cat", {.whole_word = true})), Next(), Next(), Next(), Next()}},
        Case{"not_found_lowered", kWords, {3, 4}, {Ok(Find(u"DOG")), Next()}},
        Case{"empty_search_text", kWords, {3, 4}, {Ok(Find(u""))}},
        Case{"replace_one_then_next",
             kWords,
             {0, 0},
             {Ok(Replace(u"cat", {u"dog"})), Next({u"dog"}), Next({u"emu"})}},
        Case{"replace_to_the_end_marker",
             kWords,
             {0, 0},
             {Ok(Replace(u"[[", {u"<", u" ]] ", u">"})), Ok(Replace(u"[[", {u"<", u"]]", u">"}))}},
        Case{"on_selection_only_walks_and_wraps_inside",
             kWords,
             {4, 20},
             {Ok(Find(u"cat", {.on_selection_only = true})), Ok(Find(u"cat", {.on_selection_only = true})),
              Ok(Find(u"cat", {.on_selection_only = true})), Ok(Find(u"cat", {.on_selection_only = true})),
              Ok(Find(u"cat", {.on_selection_only = true}))}},
        Case{"on_selection_only_replacing_follows_the_range",
             kWords,
             {4, 20},
             {Ok(Replace(u"cat", {u"tiger"}, {.on_selection_only = true})),
              Ok(Replace(u"cat", {u"tiger"}, {.on_selection_only = true})),
              Ok(Replace(u"cat", {u"tiger"}, {.on_selection_only = true}))}},
        Case{"replace_all", kWords, {7, 0}, {All(Replace(u"cat", {u"dog"})), Next({u"x"})}},
        Case{"replace_all_whole_word_case", kWords, {0, 0}, {All(Replace(u"cat", {u"", u"", u""}, {true, true}))}},
        Case{"replace_all_with_end_marker", kWords, {0, 0}, {All(Replace(u"[[", {u"(", u"]]", u")"}))}},
        Case{"replace_all_on_selection_only_then_again",
             kWords,
             {4, 30},
             {All(Replace(u"cat", {u"lynx"}, {.on_selection_only = true})),
              All(Replace(u"lynx", {u"cat"}, {.on_selection_only = true}))}},
        Case{"replace_all_nothing_found", kWords, {2, 2}, {All(Replace(u"dog", {u"cat"}))}},
        Case{"regex_find_and_replace",
             u"a1 b22 c333\r\nd4",
             {0, 0},
             {Ok(Find(u"[a-z](\\d+)", {.regex = true})), Next(),
              Ok(Replace(u"([a-z])(\\d+)", {u"$2$1"}, {.regex = true}))}},
        Case{"regex_replace_all_on_selection_only",
             u"a1 b22 c333\r\nd4",
             {3, 8},
             {All(Replace(u"\\d+", {u"<$0>"}, {.regex = true, .on_selection_only = true}))}},
        Case{"regex_fault_changes_nothing", u"a1 b22", {1, 1}, {Ok(Find(u"(a", {.regex = true}))}}),
    [](const auto& info) { return std::string(info.param.name); });

// Random texts, selections and runs of steps with every option: the session
// on snapshots gives what it gives on the pane.
TEST(DeferredFindRandom, GivesWhatTheSessionGivesOnThePane) {
  UseCaseTestLocale();
  std::mt19937 rng(20261221);
  const TextView searched[] = {u"ab", u"a", u"B", u"ab a", u"\u00E9b"};
  const TextView patterns[] = {u"a+b?", u"(a)(b)", u"\\bab\\b", u"[a\u00E9]"};
  const ReplaceFields fields[] = {{u"x"}, {u""}, {u"<", u"]", u">"}, {u"$1$2", u" , ", u""}};
  // Counted on the direct pane over all rounds and compared with a minimum at the end.
  int edits = 0;  // so that the rounds are seen to replace, not only to find nothing
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    const Text text = testing::RandomText(rng, u"aAbB \u00E9\u00C9,]\r\n", 40);
    const auto n = static_cast<std::int64_t>(text.size());
    // The start may equal n, which puts the caret after the last unit. The length is then limited
    // to what is left: with n = 10 and start = 7 it is 0 to 3, so the selection stays inside the
    // text.
    const std::int64_t start = n == 0 ? 0 : static_cast<std::int64_t>(rng() % (n + 1));
    const TextSpan selection{start, static_cast<std::int64_t>(rng() % (n - start + 1))};
    std::vector<Step> steps;
    for (int i = 0; i < 5; ++i) {
      const bool regex = rng() % 4 == 0;
      const Options o{.match_case = rng() % 2 == 0,
                      .whole_word = rng() % 3 == 0,
                      .regex = regex,
                      .on_selection_only = rng() % 3 == 0};
      // Patterns and plain texts are drawn from separate lists, so a regex step gets a well-formed
      // pattern; the faulty one has its own case in the table above.
      const TextView what = regex ? patterns[rng() % std::size(patterns)] : searched[rng() % std::size(searched)];
      const ReplaceFields& with = fields[rng() % std::size(fields)];
      switch (rng() % 4) {
        case 0: steps.push_back(Ok(Find(what, o))); break;
        case 1: steps.push_back(Ok(Replace(what, with, o))); break;
        case 2: steps.push_back(All(Replace(what, with, o))); break;
        // Next can also be drawn as the first step, when the state holds nothing but the chosen
        // pane.
        default: steps.push_back(Next(with)); break;
      }
    }
    FakePane direct_pane(text, selection);
    FakePane deferred_pane(text, selection);
    SearchState direct_state;
    SearchState deferred_state;
    FindSession(direct_state).SearchIn(SearchPaneId::kText1);
    FindSession(deferred_state).SearchIn(SearchPaneId::kText1);
    for (const Step& step : steps) {
      FindSession direct(direct_state);
      const FindResult expected = step(direct, direct_pane);
      // Reads two units at a time, fewer than in the table, so that even a short match can lie
      // across two pieces.
      DeferredText snapshot(std::make_shared<LentPieces>(deferred_pane.Pieces(0), 2), deferred_pane.Selection());
      SearchState copy = deferred_state;
      FindSession on_snapshot(copy);
      const FindResult result = step(on_snapshot, snapshot);
      snapshot.ApplyTo(deferred_pane);
      deferred_state = copy;
      // ASSERT and not EXPECT: each step builds on the one before, so after a first difference the
      // later ones would tell nothing new.
      ASSERT_EQ(result.message, expected.message);
      ASSERT_EQ(deferred_pane.text(), direct_pane.text());
      ASSERT_EQ(deferred_pane.Selection(), direct_pane.Selection());
      ASSERT_EQ(deferred_state.Range, direct_state.Range);
      ASSERT_EQ(deferred_state.LeftSelection, direct_state.LeftSelection);
    }
    edits += direct_pane.edits;
  }
  EXPECT_GT(edits, 100);
  std::setlocale(LC_ALL, "C");
}

// A text in pieces that gives a unit more on each side than asked for, as a
// reader that cuts only at character boundaries may; it counts its reads.
class WidePieces final : public TextPieces {
 public:
  explicit WidePieces(Text text) : text_(std::move(text)) {}
  [[nodiscard]] std::int64_t Size() const override { return static_cast<std::int64_t>(text_.size()); }
  [[nodiscard]] TextPiece Read(std::int64_t from, std::int64_t to) override {
    ++reads;
    ViewPieces view(text_);
    // At the ends of the text the widened range reaches outside it, for example from -1, and this
    // relies on ViewPieces to cut it to the text.
    return view.Read(from - 1, to + 1);
  }
  // Atomic because one test reads the count while another thread may still be adding to it.
  std::atomic<int> reads{0};

 private:
  Text text_;
};

Text Digits(std::size_t n) {
  Text text;
  // Gives 0741852963 over and over. Neighbouring digits differ, so a unit that is lost, doubled or
  // shifted by one where two pieces meet shows up in the comparison.
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char16_t>(u'0' + (i * 7) % 10);
  return text;
}

TEST(LentPieces, ALongReadIsMadeOfPiecesAndGivesTheText) {
  const Text text = Digits(100);
  // The ranges cover the whole text, one unit less on each side, a single unit in the middle, and
  // a range that runs to the end.
  for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 100}, {1, 99}, {13, 14}, {50, 100}, {7, 8}}) {
    auto inner = std::make_unique<WidePieces>(text);
    // Taken before the move. The object itself stays where it is and now belongs to lent, so the
    // reference holds for as long as lent keeps it.
    WidePieces& counted = *inner;
    LentPieces lent(std::move(inner), 4);
    const TextPiece piece = lent.Read(from, to);
    // The piece may be wider than asked for, so the test checks that it covers the range and then
    // compares it with the text at the place where the piece says it starts.
    ASSERT_LE(piece.start, from);
    ASSERT_GE(piece.start + static_cast<std::int64_t>(piece.units.size()), to);
    EXPECT_EQ(piece.units, TextView(text).substr(static_cast<std::size_t>(piece.start), piece.units.size()));
    // A range more than twice the piece length of 4 cannot come from one read, even with the extra
    // unit on each side. For shorter ranges the number of reads is left open.
    if (to - from > 8) {
      EXPECT_GT(counted.reads, 1) << from << ".." << to;
    }
  }
}

TEST(LentPieces, ALongReadStopsOnceItsWorkIsCancelled) {
  LentPieces lent(std::make_unique<WidePieces>(Digits(100)), 4);
  // Set before the read begins, so the outcome does not depend on timing.
  std::atomic<bool> stop{true};
  const Work work(stop);
  // Read has no parameter for the work; the scope is what ties the work to the reads made while it
  // lives.
  const WorkScope scope(work);
  EXPECT_THROW((void)lent.Read(0, 100), WorkCancelled);
}

// Once Revoke returns, the text is not read any more, whatever the reading
// thread is doing; the reader's next read throws.
TEST(LentPieces, TakenBackWhileAnotherThreadReadsNothingReadsItAfterwards) {
  auto inner = std::make_unique<WidePieces>(Digits(1000));
  WidePieces& counted = *inner;
  LentPieces lent(std::move(inner), 4);
  std::atomic<bool> threw{false};
  std::atomic<bool> reading{false};
  std::thread reader([&] {
    try {
      // Nothing but the exception ends this loop. Were Revoke not to stop the reader, the join
      // below would wait for ever. The exception is caught inside the thread, since one that
      // leaves a thread function ends the program.
      for (;;) {
        (void)lent.Read(0, 1000);
        // Set after a full read, so Revoke comes while the reader is at work and not before it has
        // started.
        reading = true;
      }
    } catch (const WorkCancelled&) {
      threw = true;
    }
  });
  while (!reading) std::this_thread::yield();
  lent.Revoke();
  // Taken after Revoke returns and before the join, while the reader may still be running. A read
  // of the inner text after this point would raise the count and fail the comparison below.
  const int reads_at_revoke = counted.reads;
  reader.join();
  EXPECT_TRUE(threw);
  EXPECT_EQ(counted.reads, reads_at_revoke);
  // The text stays taken back: a read from this thread is refused as well, however short.
  EXPECT_THROW((void)lent.Read(0, 2), WorkCancelled);
}

// Let go (its text and buffers freed), it refuses every read rather than read freed memory.
TEST(LentPieces, LetGoItRefusesEveryRead) {
  LentPieces lent(std::make_unique<WidePieces>(Digits(100)), 4);
  // Shows that the reads worked before LetGo, so the refusals after it are due to LetGo.
  EXPECT_EQ(lent.Read(0, 100).units.size(), 100u);
  lent.LetGo();
  EXPECT_THROW((void)lent.Read(0, 100), WorkCancelled);
  EXPECT_THROW((void)lent.Read(3, 4), WorkCancelled);
  // The size is still given after the text is gone, so it cannot be asked of the inner pieces at
  // that time.
  EXPECT_EQ(lent.Size(), 100);
}

}  // namespace
}  // namespace molvek
