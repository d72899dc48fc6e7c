/*
 * Checks the exact fragment search, the single-character search and the case-insensitive search
 * over UTF-16 text. Tables give answers worked out by hand; the random tests compare with a
 * simpler search, either the standard library's find or a find in the whole text lowered
 * beforehand. The random seeds are fixed, so a failing round comes back on the next run. Only the
 * case-insensitive tests set a locale, since the others compare units as they are.
 */
#include "workbench/text/fragment_search.h"

#include <gtest/gtest.h>

#include "tests/test_locale.h"
#include "workbench/text/letter_case.h"

#include <clocale>
#include <random>

namespace molvek {
namespace {

struct FindCase {
  const char* name;
  Text text;
  Text fragment;
  std::size_t from;
  std::size_t expected;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FragmentFinderTable : public testing::TestWithParam<FindCase> {};

TEST_P(FragmentFinderTable, FindsTheFirstOccurrenceFromAPosition) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FragmentFinder(c.fragment).Find(c.text, c.from), c.expected);
}

const Text kLongA(5000, u'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, FragmentFinderTable,
    testing::Values(
        FindCase{"at_start", u"abc", u"ab", 0, 0}, FindCase{"in_middle", u"xxabxx", u"ab", 0, 2},
        FindCase{"at_end", u"xxxxxxxxxxab", u"ab", 0, 10}, FindCase{"overlapping_first", u"baaa", u"aa", 0, 1},
        FindCase{"from_skips_earlier", u"abab", u"ab", 1, 2}, FindCase{"from_at_occurrence", u"abab", u"ab", 2, 2},
        FindCase{"absent", u"abcabcabcabc", u"abd", 0, kNotFound},
        FindCase{"longer_than_text", u"ab", u"abc", 0, kNotFound},
        FindCase{"from_beyond_end", u"ab", u"a", 3, kNotFound},
        FindCase{"empty_fragment_at_from", u"ab", u"", 1, 1}, FindCase{"empty_fragment_at_end", u"ab", u"", 2, 2},
        FindCase{"single_char_far", Text(37, u'x') + u"y", u"y", 0, 37},
        FindCase{"single_char_absent", Text(37, u'x'), u"y", 0, kNotFound},
        FindCase{"first_and_last_match_middle_not", u"axxb.axb.ayb", u"ayb", 0, 9},
        FindCase{"across_block_edge", u"0123456789abcdef", u"789a", 0, 7},
        FindCase{"whole_text", u"abcdefghijk", u"abcdefghijk", 0, 0},
        FindCase{"crlf", u"a\r\rb\r\nc", u"\r\n", 0, 4},
        FindCase{"non_ascii", u"\u00E9t\u00E9 \u03B1\u03B2\u03B3", u"\u03B2\u03B3", 0, 5},
        // Every position is a candidate and fails late: the prefix table takes over.
        FindCase{"many_false_candidates", kLongA + u"ab" + kLongA, Text(40, u'a') + u"b", 0, 5000 - 39},
        FindCase{"many_false_candidates_absent", kLongA, Text(20, u'a') + u"b" + Text(20, u'a'), 0, kNotFound}),
    [](const auto& info) { return std::string(info.param.name); });

// Against the standard library's search on random texts of two letters,
// where candidates and near misses are dense.
TEST(FragmentFinder, AgreesWithStandardFindOnRandomTexts) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 20000; ++round) {
    Text text(rng() % 80, u'a');
    for (auto& c : text) c = (rng() % 5 == 0) ? u'b' : u'a';
    Text fragment(1 + rng() % 6, u'a');
    for (auto& c : fragment) c = (rng() % 4 == 0) ? u'b' : u'a';
    // Goes up to one past the end of the text, so a search from the very end and one from beyond
    // it both occur. The direct comparison also requires kNotFound to equal the standard npos.
    const std::size_t from = rng() % (text.size() + 2);
    ASSERT_EQ(FragmentFinder(fragment).Find(text, from), TextView(text).find(fragment, from)) << "round " << round;
  }
}

// A filter that takes only some occurrences: the first one it takes, found
// by hand with the standard library's search, on texts dense with
// candidates, and on long runs of one letter that send the search to its
// prefix table.
TEST(FragmentFinder, FindAcceptedGivesTheFirstOccurrenceTheFilterTakes) {
  std::mt19937 rng(99);
  for (int round = 0; round < 4000; ++round) {
    // One round in ten takes a text of 2000 to 3999 units with a b only about once in 500, and a
    // fragment made of a alone, so that nearly each position is an occurrence.
    const bool long_run = round % 10 == 0;
    Text text(long_run ? 2000 + rng() % 2000 : rng() % 80, u'a');
    for (auto& c : text) c = (rng() % (long_run ? 500 : 5) == 0) ? u'b' : u'a';
    Text fragment(1 + rng() % (long_run ? 12 : 6), u'a');
    for (auto& c : fragment) c = (!long_run && rng() % 4 == 0) ? u'b' : u'a';
    const std::size_t from = rng() % (text.size() + 2);
    const std::size_t modulus = 1 + rng() % (long_run ? 400 : 5);
    const auto accept = [&](std::size_t start) { return start % modulus == 0; };
    // After a refusal the walk moves on by one unit, not by the fragment's length, so overlapping
    // occurrences count too.
    std::size_t expected = TextView(text).find(fragment, from);
    while (expected != Text::npos && !accept(expected)) expected = TextView(text).find(fragment, expected + 1);
    ASSERT_EQ(FragmentFinder(fragment).FindAccepted(text, from, accept), expected) << "round " << round;
  }
}

// The empty fragment occurs at every position from `from` to the end: the
// filter still chooses among them.
struct EmptyAcceptedCase {
  const char* name;
  std::size_t from;
  std::size_t first_taken;  // the filter takes the starts from this one on
  std::size_t expected;
};
void PrintTo(const EmptyAcceptedCase& c, std::ostream* os) { *os << c.name; }

class EmptyFragmentAccepted : public ::testing::TestWithParam<EmptyAcceptedCase> {};

TEST_P(EmptyFragmentAccepted, IsFoundWhereTheFilterTakesIt) {
  const EmptyAcceptedCase& c = GetParam();
  const auto accept = [&](std::size_t start) { return start >= c.first_taken; };
  EXPECT_EQ(FragmentFinder(u"").FindAccepted(u"abc", c.from, accept), c.expected);
}

// The text abc has four places for an empty fragment, 0 to 3. A filter that starts taking at 4
// therefore refuses them all, and a search from 4 finds nothing even though the filter would take
// that start.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyFragmentAccepted,
                         ::testing::Values(EmptyAcceptedCase{"taken_at_from", 1, 0, 1},
                                           EmptyAcceptedCase{"refused_at_from", 0, 2, 2},
                                           EmptyAcceptedCase{"taken_only_at_the_end", 0, 3, 3},
                                           EmptyAcceptedCase{"refused_everywhere", 0, 4, kNotFound},
                                           EmptyAcceptedCase{"from_past_the_end", 4, 0, kNotFound}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every occurrence is offered once, in order, however many are refused.
TEST(FragmentFinder, FindAcceptedOffersEachOccurrenceOnce) {
  for (const std::size_t m : {1u, 2u, 5u, 40u}) {
    const Text text(200000, u'a');
    std::size_t offered = 0;
    std::size_t last = 0;
    bool in_order = true;
    // Refusing each start keeps the search going to the end. In a text of one letter the starts
    // must come one unit apart, and a fragment of 40 in 200000 units must be offered 200000 - 40 +
    // 1 = 199961 times.
    const auto refuse = [&](std::size_t start) {
      in_order = in_order && (offered == 0 || start == last + 1);
      last = start;
      ++offered;
      return false;
    };
    EXPECT_EQ(FragmentFinder(Text(m, u'a')).FindAccepted(text, 0, refuse), kNotFound);
    EXPECT_EQ(offered, text.size() - m + 1) << "fragment of " << m;
    EXPECT_TRUE(in_order) << "fragment of " << m;
  }
}

TEST(FindChar, FindsInEveryLaneAndTail) {
  for (std::size_t n = 1; n < 40; ++n) {
    for (std::size_t at = 0; at < n; ++at) {
      Text text(n, u'.');
      text[at] = u'\r';
      ASSERT_EQ(FindChar(text, u'\r'), at);
      ASSERT_EQ(FindChar(text, u'\r', at + 1), kNotFound);
    }
  }
}

class CaselessKeyTest : public testing::Test {
 protected:
  void SetUp() override { molvek::UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CaselessKeyTest, FindsRegardlessOfCaseAtTheOriginalPositions) {
  const Text text = u"x\r\nApple PIE \u00C9t\u00E9";
  CaselessKey pie(text, u"pIe");
  EXPECT_EQ(pie.Find(0), 9u);
  EXPECT_EQ(pie.Find(10), kNotFound);
  EXPECT_EQ(CaselessKey(text, u"\u00E9T\u00C9").Find(0), 13u);
  // A view into the text the key was made for, not a copy. The answer counts from the line's
  // start: PIE is at 9 in the text and at 9 - 3 = 6 here.
  const TextView line = TextView(text).substr(3, 9);  // "Apple PIE"
  EXPECT_EQ(pie.FindInLine(line), 6u);
  EXPECT_EQ(CaselessKey(text, u"x").FindInLine(line), kNotFound);
  EXPECT_EQ(pie.FindInLine(TextView()), kNotFound);
}

// The second argument is an exclusive end that the whole occurrence must stay within: Ab covers 1
// and 2, so it fits an end of 3 but not of 2. From 2, the next one covers 3 and 4 and would need
// an end of 5.
TEST_F(CaselessKeyTest, FindAcceptedKeepsToItsEndAndTheFilter) {
  const Text text = u"xAbaB";
  CaselessKey key(text, u"ab");
  const auto any = [](std::size_t) { return true; };
  EXPECT_EQ(key.FindAccepted(0, 5, any), 1u);
  EXPECT_EQ(key.FindAccepted(0, 2, any), kNotFound);  // "Ab" would end past 2
  EXPECT_EQ(key.FindAccepted(0, 3, any), 1u);
  EXPECT_EQ(key.FindAccepted(0, 5, [](std::size_t start) { return start != 1; }), 3u);
  EXPECT_EQ(key.FindAccepted(2, 4, any), kNotFound);
  const Text other = u"zzAB";
  key.Retarget(other);
  EXPECT_EQ(key.Find(0), 2u);
}

// Texts longer than the lowered window: occurrences across its edges,
// surrogate pairs (Deseret letters, which have a lower case) beside them,
// and lines longer than the window.
TEST_F(CaselessKeyTest, AgreesWithSearchingTheLoweredWholeTextAcrossWindows) {
  std::mt19937 rng(77);
  const std::u16string_view units[] = {u"a", u"A", u"b", u"B", u"\r\n", u"\U00010400", u"\U00010428"};
  for (int round = 0; round < 6; ++round) {
    Text text;
    const std::size_t line_odds = round < 3 ? 40 : 400000;  // later rounds: one or two huge lines
    while (text.size() < 700000) {
      const std::size_t pick = rng() % line_odds == 0 ? 4 : rng() % 7 == 4 ? 0 : rng() % 7;
      text += units[pick];
    }
    // Lowering keeps the length, so a position in this copy is the same position in the text.
    // Without that, a find in the copy could not be compared with the answers below.
    const Text lowered = ToLower(text);
    for (const Text& key : {Text(u"ab"), Text(u"Ba"), Text(u"\U00010400A"), Text(u"aBaB"), Text(u"b")}) {
      const Text lowered_key = ToLower(key);
      // One object serves the whole walk with rising starts, so whatever it keeps lowered from an
      // earlier call must still give the right answer for the next.
      CaselessKey search(text, key);
      std::size_t expected = lowered.find(lowered_key);
      std::size_t from = 0;
      for (int hops = 0; hops < 3000 && expected != Text::npos; ++hops) {
        ASSERT_EQ(search.Find(from), expected) << "round " << round << " from " << from;
        from = expected + 1 + rng() % 300;
        expected = lowered.find(lowered_key, from);
      }
      if (expected == Text::npos) {
        ASSERT_EQ(search.Find(from), kNotFound);
      }

      CaselessKey by_line(text, key);
      std::size_t start = 0;
      // The comparison includes the end, so a text that closes with a break still gets its empty
      // last line checked. When no further break is found, end + 2 lies beyond the text and the
      // loop stops.
      while (start <= text.size()) {
        std::size_t end = text.find(u"\r\n", start);
        if (end == Text::npos) end = text.size();
        const std::size_t at = lowered.substr(start, end - start).find(lowered_key);
        ASSERT_EQ(by_line.FindInLine(TextView(text).substr(start, end - start)), at) << "line at " << start;
        start = end + 2;
      }
    }
  }
}

}  // namespace
}  // namespace molvek
