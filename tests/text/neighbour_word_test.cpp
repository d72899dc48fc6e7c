/*
 * Checks the exchange of a fragment with the word before or behind it, line by line. Two tables of
 * fixed cases run through one parameterised test: the first holds the regular shapes, the second
 * the odd ones. ScanLine then spells out the rules with plain strings and serves as the reference
 * for random texts; it handles one line without its break, so the caller splits the text and adds
 * the breaks. The last test guards the running time on a very long line.
 */
#include "workbench/text/neighbour_word.h"

#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <random>

namespace molvek {
namespace {

using enum NeighbourWord;

// The expected text ends in a break even where the source has none; the empty text alone stays
// empty. The name is used unchanged as a test name, so it may hold only letters, digits and
// underscores.
struct SwapCase {
  const char* name;
  Text text;
  Text fragment;
  NeighbourWord direction;
  Text expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SwapCase. A failure then shows the case's name instead of a dump of the object's bytes.
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwapWithNeighbourWordTable : public testing::TestWithParam<SwapCase> {};

TEST_P(SwapWithNeighbourWordTable, Swaps) {
  const SwapCase& c = GetParam();
  EXPECT_EQ(SwapWithNeighbourWord(c.text, c.fragment, c.direction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settled, SwapWithNeighbourWordTable,
    testing::Values(SwapCase{"previous", u"a b c d", u"c", kPrevious, u"a c b d\r\n"},
                    SwapCase{"next", u"a b c d", u"b", kNext, u"a c b d\r\n"},
                    SwapCase{"previous_keeps_blanks_before_pair", u"x  y c", u"c", kPrevious, u"x  c y\r\n"},
                    SwapCase{"next_keeps_blanks_behind_pair", u"b c  d", u"b", kNext, u"c b  d\r\n"},
                    SwapCase{"blanks_around_fragment_become_one", u"a b c   d", u"c", kPrevious, u"a c b d\r\n"},
                    SwapCase{"previous_is_first_word", u"b c", u"c", kPrevious, u"c b\r\n"},
                    SwapCase{"next_is_last_word", u"a b c", u"b", kNext, u"a c b\r\n"},
                    SwapCase{"longer_fragment", u"one two three", u"two", kPrevious, u"two one three\r\n"},
                    SwapCase{"case_matters", u"a b C d", u"c", kPrevious, u"a b C d\r\n"},
                    SwapCase{"line_by_line", u"a c\r\nno\r\n\r\nb c\r\n", u"c", kPrevious,
                             u"c a\r\nno\r\n\r\nc b\r\n"},
                    SwapCase{"last_line_gains_a_break", u"x\r\ny", u"c", kNext, u"x\r\ny\r\n"},
                    SwapCase{"empty_text", u"", u"c", kNext, u""},
                    SwapCase{"tab_is_inside_a_word", u"a\tb c", u"c", kPrevious, u"c a\tb\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes that the line scan settles: several occurrences, an occurrence
// inside a word, a fragment without a neighbour word.
INSTANTIATE_TEST_SUITE_P(
    Scan, SwapWithNeighbourWordTable,
    testing::Values(SwapCase{"previous_nothing_before", u"c x", u"c", kPrevious, u"c  x\r\n"},
                    SwapCase{"previous_fragment_alone", u"c", u"c", kPrevious, u"c \r\n"},
                    SwapCase{"previous_only_blanks_before", u"   c x", u"c", kPrevious, u"c  x\r\n"},
                    SwapCase{"next_nothing_behind", u"a c", u"c", kNext, u"a  c\r\n"},
                    SwapCase{"next_only_blanks_behind", u"a c   ", u"c", kNext, u"a  c\r\n"},
                    SwapCase{"next_fragment_alone", u"c", u"c", kNext, u" c\r\n"},
                    SwapCase{"inside_word_splits", u"xcyz", u"c", kPrevious, u"xcy z\r\n"},
                    SwapCase{"inside_word_doubles_blank", u"xcy z", u"c", kNext, u"xcy  z\r\n"},
                    SwapCase{"inside_word_at_end", u"xc", u"c", kPrevious, u"xc\r\n"},
                    SwapCase{"two_occurrences_previous", u"a c b c d", u"c", kPrevious, u"c c ab d\r\n"},
                    SwapCase{"two_occurrences_next", u"c a c b", u"c", kNext, u"a c b c\r\n"},
                    SwapCase{"leading_blank_then_word", u" a c", u"c", kPrevious, u"c a\r\n"},
                    SwapCase{"inside_then_settled", u"xc a c b", u"c", kPrevious, u"xc c a b\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The line scan with plain strings, for a differential test ----

Text RTrim(Text s) {
  while (!s.empty() && s.back() == u' ') s.pop_back();
  // Only blanks are dropped. A tab counts as part of a word and stays.
  return s;
}

// Moves the line from rest to built, one occurrence of f at a time. f must not be empty: it would
// be found at 0 over and over without rest getting shorter.
Text ScanLine(const Text& line, const Text& f, NeighbourWord direction) {
  Text built, rest = line;
  while (!rest.empty()) {
    const std::size_t p = rest.find(f);
    if (p == Text::npos) {
      if (!built.empty()) built += u' ';
      built += rest;
      break;
    }
    // An occurrence with a non-blank before it is inside a word and is copied as it is, together
    // with one unit behind it. The rest then counts as a new piece: "xcyz" gives "xcy", and the
    // "z" left over is joined with a blank as "xcy z".
    if (p > 0 && rest[p - 1] != u' ') {
      const std::size_t take = std::min(p + f.size() + 1, rest.size());
      built += rest.substr(0, take);
      rest.erase(0, take);
      continue;
    }
    // What precedes f is added without a separating blank, so it can grow the last word of built.
    // For "a c b c d" and kPrevious, built is "c a" after the first swap, then "c ab", and ends as
    // "c c ab d".
    built += RTrim(rest.substr(0, p));
    rest.erase(0, p + f.size());
    // With nothing but blanks left, find_first_not_of returns npos; the minimum turns that into
    // erasing the whole rest.
    rest.erase(0, std::min(rest.find_first_not_of(u' '), rest.size()));
    if (direction == kPrevious) {
      // The position is used as the start of the last word, one behind the last blank, and 0 when
      // there is none. For "x  y" it is 3: the word is "y", and before keeps "x " with one of the
      // two blanks.
      const std::int64_t q = LastIndexOf(built, u" ");
      const Text word = built.substr(q);
      const Text before = q > 0 ? built.substr(0, q - 1) : Text();
      built = before + (before.empty() ? u"" : u" ") + f + u" " + word;
    } else {
      const std::size_t q = rest.find(u' ');
      const Text word = rest.substr(0, q);
      // One blank behind the word is consumed and further ones stay in rest: "b c  d" with f "b"
      // leaves " d" and ends as "c b  d". The word taken is not scanned again for f.
      rest = q == Text::npos ? Text() : rest.substr(q + 1);
      built += (built.empty() ? u"" : u" ") + word + u" " + f;
    }
  }
  return built;
}

TEST(SwapWithNeighbourWord, MatchesThePlainLineScanOnRandomLines) {
  std::mt19937 rng(5150);
  const TextView pieces[] = {u"a", u"b", u"c", u" ", u" ", u"cc", u"\t", u"\r\n"};
  for (int round = 0; round < 20000; ++round) {
    Text text;
    for (std::size_t i = rng() % 24; i > 0; --i) text += pieces[rng() % std::size(pieces)];
    // The fragment changes with the round modulo 3 and the direction modulo 2, so six rounds cover
    // the six pairings. "cc" and "c c" can overlap their own repeats or span a blank.
    const Text fragment = round % 3 == 0 ? Text(u"cc") : round % 3 == 1 ? Text(u"c") : Text(u"c c");
    const NeighbourWord direction = round % 2 ? kNext : kPrevious;
    Text expected;
    LineWalker walker(text);
    for (TextView line; walker.Next(line);) expected += ScanLine(Text(line), fragment, direction) + u"\r\n";
    ASSERT_EQ(SwapWithNeighbourWord(text, fragment, direction), expected) << "round " << round;
  }
}

// A long line of occurrences that each lengthen the previous word: the result
// is built in one pass (a quadratic rebuild would take minutes here).
TEST(SwapWithNeighbourWord, LongLineOfOccurrences) {
  Text line = u"w";
  for (int i = 0; i < 200000; ++i) line += u" c x";
  Text expected;
  for (int i = 0; i < 200000; ++i) expected += u"c ";
  // The first swap gives "c w". Each later one first appends the x before it to the word, so two
  // occurrences give "c c wx x". With 200,000 of them the word collects 199,999 x, and the final x
  // stands alone.
  expected += u"w" + Text(199999, u'x') + u" x\r\n";
  EXPECT_EQ(SwapWithNeighbourWord(line, u"c", kPrevious), expected);
}

}  // namespace
}  // namespace molvek
