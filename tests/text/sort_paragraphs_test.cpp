#include "workbench/text/sort_paragraphs.h"

#include "tests/text/line_texts.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

namespace molvek {
namespace {

using enum SortOrder;

using text_examples::Lines;
using text_examples::Output;

// For long texts: equal, or where they first differ (GoogleTest's own diff of
// two long strings would take too much memory).
testing::AssertionResult SameText(TextView actual, TextView expected) {
  if (actual == expected) return testing::AssertionSuccess();
  const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const std::size_t i = static_cast<std::size_t>(at.first - actual.begin());
  const std::size_t from = i < 20 ? 0 : i - 20;
  auto show = [&](TextView t) {
    std::string s;
    for (char16_t c : t.substr(from, 40))
      s += c == u'\t'   ? std::string("\\t")
           : c == u'\r' ? std::string("\\r")
           : c == u'\n' ? std::string("\\n")
                        : std::string(1, static_cast<char>(c));
    return s;
  };
  return testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                     << ", first difference at " << i << ":\n  actual   ..." << show(actual)
                                     << "\n  expected ..." << show(expected);
}

struct SortCase {
  const char* name;
  Text source;
  std::int64_t lines_per_block;
  SortOrder direction;
  Text expected;
};
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class SortParagraphsTable : public testing::TestWithParam<SortCase> {};

TEST_P(SortParagraphsTable, GivesTheOrder) {
  const SortCase& c = GetParam();
  EXPECT_EQ(SortParagraphs(c.source, c.lines_per_block, c.direction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SortParagraphsTable,
    testing::Values(
        SortCase{"lines_ascending", Lines({u"b", u"a", u"c"}), 1, kAscending, Output({u"a", u"b", u"c"})},
        SortCase{"lines_descending", Lines({u"b", u"a", u"c"}), 1, kDescending, Output({u"c", u"b", u"a"})},
        SortCase{"case_does_not_count", Lines({u"b", u"A"}), 1, kAscending, Output({u"A", u"b"})},
        SortCase{"equal_keys_keep_order", Lines({u"b", u"B"}), 1, kAscending, Output({u"b", u"B"})},
        SortCase{"equal_keys_reversed_descending", Lines({u"b", u"B"}), 1, kDescending, Output({u"B", u"b"})},
        SortCase{"leading_blanks_do_not_count", Lines({u"  b", u"a"}), 1, kAscending, Output({u"a", u"  b"})},
        SortCase{"first_not_smaller", Lines({u"ab", u"b", u"ac"}), 1, kAscending, Output({u"ab", u"ac", u"b"})},
        SortCase{"empty_line_first", Lines({u"b", u"", u"a"}), 1, kAscending, Output({u"", u"a", u"b"})},
        SortCase{"blank_line_like_empty", Lines({u"b", u"   ", u"a"}), 1, kAscending,
                 Output({u"   ", u"a", u"b"})},
        SortCase{"pairs_move_together", Lines({u"b", u"2", u"a", u"1"}), 2, kAscending,
                 Output({u"a", u"1", u"b", u"2"})},
        SortCase{"last_block_completed", Lines({u"b", u"a", u"c"}), 2, kAscending,
                 Output({u"b", u"a", u"c", u""})},
        SortCase{"later_lines_never_decide", Lines({u"x", u"2", u"x", u"1"}), 2, kAscending,
                 Output({u"x", u"2", u"x", u"1"})},
        SortCase{"one_line_gains_break", u"x", 1, kAscending, Output({u"x"})},
        SortCase{"final_break_kept", Output({u"b", u"a"}), 1, kAscending, Output({u"a", u"b"})},
        SortCase{"empty_text", u"", 3, kDescending, u""},
        SortCase{"more_lines_per_block_than_lines", Lines({u"b", u"a"}), 4, kAscending,
                 Output({u"b", u"a", u"", u""})},
        // A placed first line that goes on past the new one with a tab counts as
        // smaller than it, so the two keep whichever order they came in.
        SortCase{"tab_continuation_placed_first", Lines({u"a\tb", u"a"}), 1, kAscending, Output({u"a\tb", u"a"})},
        SortCase{"tab_continuation_placed_second", Lines({u"a", u"a\tb"}), 1, kAscending, Output({u"a", u"a\tb"})},
        SortCase{"blank_continuation_is_greater", Lines({u"a b", u"a"}), 1, kAscending, Output({u"a", u"a b"})},
        // A trailing blank of the new first line stands before its CR in its key.
        SortCase{"trailing_blank_passes_placed_equal", Lines({u"a", u"a "}), 1, kAscending, Output({u"a", u"a "})},
        SortCase{"tab_then_trailing_blank", Lines({u"a\tz", u"a "}), 1, kAscending, Output({u"a\tz", u"a "})},
        SortCase{"descending_tab_chain", Lines({u"a\tc", u"a", u"a\tb"}), 1, kDescending,
                 Output({u"a\tb", u"a", u"a\tc"})},
        SortCase{"ascending_tab_chain", Lines({u"a\tc", u"a", u"a\tb"}), 1, kAscending,
                 Output({u"a\tb", u"a\tc", u"a"})},
        // Lone CR and LF are characters of their line; CRs add empty lines at the end.
        SortCase{"lone_cr_counts_a_line", u"b\rxy", 1, kAscending, Output({u"", u"b\rxy"})},
        SortCase{"lone_lf_sorts_low", Lines({u"b", u"\nz"}), 1, kAscending, Output({u"\nz", u"b"})}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The insertion sort, straight from its steps, for the differential test ----

Text TrimStart(TextView s) {
  const std::size_t i = s.find_first_not_of(u' ');
  return i == TextView::npos ? Text() : Text(s.substr(i));
}

Text Trim(TextView s) {
  Text t = TrimStart(s);
  while (!t.empty() && t.back() == u' ') t.pop_back();
  return t;
}

Text InsertionSort(TextView text, std::int64_t n, SortOrder direction) {
  const std::int64_t line_count = CountLines(text);
  std::vector<Text> lines(line_count + n + 1);  // GetLine of each index, once
  for (std::int64_t i = 1; i < static_cast<std::int64_t>(lines.size()); ++i) lines[i] = GetLine(text, i);
  std::vector<Text> placed;       // block texts
  std::vector<Text> placed_keys;  // each from its block's first line, trimmed, in upper case
  for (std::int64_t s = 1; s <= line_count; s += n) {
    Text block;
    for (std::int64_t i = s; i < s + n; ++i) block += lines[i] + Text(kLineBreak);
    const Text key = ToUpper(TrimStart(block));
    std::size_t at = 0;
    for (; at < placed.size(); ++at) {
      const Text& p = placed_keys[at];
      if (direction == kAscending ? p >= key : key >= p) break;
    }
    placed.insert(placed.begin() + at, block);
    placed_keys.insert(placed_keys.begin() + at, ToUpper(Trim(lines[s])));
  }
  Text out;
  for (const Text& b : placed) out += b;
  return out;
}

// The same insertion sort with its list cut into buckets that know their
// largest and smallest placed key, so that the walk from the top can pass a
// bucket in which no placed block meets the test. Fast enough for texts of
// many thousands of blocks; checked against InsertionSort on small texts.
Text BucketedInsertionSort(TextView text, std::int64_t n, SortOrder direction, std::size_t bucket_size) {
  struct Placed {
    Text block, key;
  };
  struct Bucket {
    std::vector<Placed> placed;
    Text largest, smallest;
    void Update() {
      largest = smallest = placed.front().key;
      for (const Placed& p : placed) {
        largest = std::max(largest, p.key);
        smallest = std::min(smallest, p.key);
      }
    }
  };
  std::vector<Text> lines;
  LineWalker walker(text);
  for (TextView line; walker.Next(line);) lines.emplace_back(line);
  const std::size_t line_count = lines.size();
  lines.resize(line_count + n);
  std::vector<Bucket> buckets;
  for (std::size_t s = 0; s < line_count; s += n) {
    Text block;
    for (std::size_t i = s; i < s + n; ++i) block += lines[i] + Text(kLineBreak);
    const Text key = ToUpper(TrimStart(block));
    auto meets = [&](const Text& p) { return direction == kAscending ? p >= key : key >= p; };
    Placed placed{block, ToUpper(Trim(lines[s]))};
    std::size_t b = 0;
    while (b < buckets.size() && !meets(direction == kAscending ? buckets[b].largest : buckets[b].smallest)) ++b;
    if (b == buckets.size()) {
      if (buckets.empty() || buckets.back().placed.size() >= bucket_size) buckets.emplace_back();
      buckets.back().placed.push_back(placed);
      buckets.back().Update();
      continue;
    }
    auto& in = buckets[b].placed;
    auto at = std::find_if(in.begin(), in.end(), [&](const Placed& p) { return meets(p.key); });
    in.insert(at, placed);
    if (in.size() > bucket_size) {
      Bucket second;
      second.placed.assign(in.begin() + in.size() / 2, in.end());
      in.resize(in.size() / 2);
      second.Update();
      buckets.insert(buckets.begin() + b + 1, second);
    }
    buckets[b].Update();
  }
  Text out;
  for (const Bucket& bucket : buckets) {
    for (const Placed& p : bucket.placed) out += p.block;
  }
  return out;
}

Text RandomText(std::mt19937& rng, std::span<const TextView> alphabet, std::size_t max_pieces) {
  Text text;
  const std::size_t pieces = rng() % (max_pieces + 1);
  for (std::size_t i = 0; i < pieces; ++i) text += alphabet[rng() % alphabet.size()];
  return text;
}

struct AlphabetCase {
  const char* name;
  std::vector<TextView> alphabet;
};
void PrintTo(const AlphabetCase& c, std::ostream* os) { *os << c.name; }

class SortMatchesInsertionSort : public testing::TestWithParam<AlphabetCase> {};

// Thousands of small texts, both directions, block sizes 1 to 6.
TEST_P(SortMatchesInsertionSort, OnRandomSmallTexts) {
  std::mt19937 rng(4242);
  const auto& alphabet = GetParam().alphabet;
  for (int round = 0; round < 6000; ++round) {
    const Text text = RandomText(rng, alphabet, 40);
    const std::int64_t n = 1 + round % 6;
    const SortOrder direction = (round / 6) % 2 ? kDescending : kAscending;
    const Text expected = InsertionSort(text, n, direction);
    ASSERT_TRUE(SameText(SortParagraphs(text, n, direction), expected))
        << "round " << round << ", N = " << n << ", direction " << static_cast<int>(direction);
    ASSERT_TRUE(SameText(BucketedInsertionSort(text, n, direction, 1 + round % 3), expected)) << "round " << round;
  }
}

// Enough distinct keys with tab continuations for the ordered set of ranks to
// grow three levels deep.
TEST_P(SortMatchesInsertionSort, OnLargerTextsWithManyKeys) {
  std::mt19937 rng(777);
  const auto& alphabet = GetParam().alphabet;
  for (SortOrder direction : {kAscending, kDescending}) {
    Text text;
    for (int line = 0; line < 6000; ++line) {
      text += RandomText(rng, alphabet, 10);
      text += kLineBreak;
    }
    EXPECT_TRUE(SameText(SortParagraphs(text, 1, direction), InsertionSort(text, 1, direction)))
        << static_cast<int>(direction);
    EXPECT_TRUE(SameText(SortParagraphs(text, 3, direction), InsertionSort(text, 3, direction)))
        << static_cast<int>(direction);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Alphabets, SortMatchesInsertionSort,
    testing::Values(
        AlphabetCase{"letters_blanks_tabs_breaks", {u"a", u"b", u"A", u"B", u" ", u" ", u"\t", u"\r\n", u"\r\n"}},
        AlphabetCase{"with_lone_cr_and_lf", {u"a", u"b", u" ", u"\t", u"\r\n", u"\r", u"\n"}},
        AlphabetCase{"many_keys", {u"a", u"b", u"c", u"d", u"e", u"\t", u" ", u"\r\n"}},
        // Controls on both sides of LF and CR, after a lone CR as well.
        AlphabetCase{"controls_around_cr_and_lf",
                     {u"a", u"A", u" ", u" ", u"\x01", u"\v", u"\f", u"\x1f", u"\r", u"\r\n", u"\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

// `lines` as a text, and that text sorted as a stable sort by each line's key
// (trimmed, upper case) gives it, ascending and descending.
struct StableSortCase {
  Text text;
  Text ascending;
  Text descending;
};
StableSortCase StableSortByFirstLine(const std::vector<Text>& lines) {
  StableSortCase c;
  for (const Text& line : lines) c.text.append(line).append(kLineBreak);
  std::vector<std::size_t> order(lines.size());
  std::vector<Text> keys(lines.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
    keys[i] = ToUpper(Trim(lines[i]));
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  for (std::size_t i : order) c.ascending.append(lines[i]).append(kLineBreak);
  for (auto it = order.rbegin(); it != order.rend(); ++it) c.descending.append(lines[*it]).append(kLineBreak);
  return c;
}

// A text large enough to be sorted on several threads, without keys between a
// first line and its key: then the order is a stable sort by first line.
TEST(SortParagraphs, LargeTextIsAStableSortByFirstLine) {
  std::mt19937 rng(99);
  std::vector<Text> lines;
  for (int i = 0; i < 200000; ++i) {
    Text line(rng() % 4, u' ');
    for (std::size_t k = 1 + rng() % 5; k > 0; --k) line += static_cast<char16_t>(u"abcABC"[rng() % 6]);
    lines.push_back(line);
  }
  const StableSortCase c = StableSortByFirstLine(lines);
  EXPECT_TRUE(SameText(SortParagraphs(c.text, 1, kAscending), c.ascending));
  EXPECT_TRUE(SameText(SortParagraphs(c.text, 1, kDescending), c.descending));
}

// Lines that share long beginnings, many of them beginnings of others, and
// repeated: the keys are told apart only many units in, prefix after prefix;
// with a letter beyond a byte (Omega) the prefixes are half as long.
TEST(SortParagraphs, LongSharedBeginningsAreAStableSortByFirstLine) {
  for (const TextView stem : {TextView(u"alphabeta gamma delta epsilon zeta eta theta iota kappa"),
                              TextView(u"alpha\u03a9beta gamma delta epsilon zeta eta theta iota kappa")}) {
    std::mt19937 rng(4242);
    std::vector<Text> lines;
    for (int i = 0; i < 120000; ++i) {
      Text line(stem.substr(0, rng() % (stem.size() + 1)));
      for (std::size_t k = rng() % 4; k > 0; --k) line += static_cast<char16_t>(u"abAB"[rng() % 4]);
      lines.push_back(line);
    }
    const StableSortCase c = StableSortByFirstLine(lines);
    EXPECT_TRUE(SameText(SortParagraphs(c.text, 1, kAscending), c.ascending));
    EXPECT_TRUE(SameText(SortParagraphs(c.text, 1, kDescending), c.descending));
  }
}

// Large enough to be sorted and ranked on several threads, with tabs, so that
// keys lie between first lines and block keys.
TEST(SortParagraphs, LargeTextWithTabsMatchesTheInsertionSort) {
  std::mt19937 rng(31337);
  const TextView pieces[] = {u"a", u"b", u"c", u"A", u" ", u"\t", u"ab", u"ba"};
  Text text;
  for (int line = 0; line < 140000; ++line) {
    for (std::size_t k = rng() % 6; k > 0; --k) text += pieces[rng() % std::size(pieces)];
    text += kLineBreak;
  }
  for (SortOrder direction : {kAscending, kDescending}) {
    for (std::int64_t n : {1, 2}) {
      EXPECT_TRUE(SameText(SortParagraphs(text, n, direction), BucketedInsertionSort(text, n, direction, 300)))
          << "N = " << n << ", direction " << static_cast<int>(direction);
    }
  }
}

TEST(SortParagraphs, HasNoSixteenBitLimit) {
  Text text;
  for (int i = 40000; i > 0; --i) {
    text += u'k';
    text += static_cast<char16_t>(u'a' + i % 26);
    text += kLineBreak;
  }
  const Text sorted = SortParagraphs(text, 1, kAscending);
  EXPECT_EQ(CountLines(sorted), 40000);
  EXPECT_EQ(GetLine(sorted, 1), u"ka");
  EXPECT_EQ(GetLine(sorted, 40000), u"kz");
}

TEST(SortParagraphs, RefusesLessThanOneLinePerBlock) {
  EXPECT_THROW((void)SortParagraphs(u"a", 0, kAscending), std::invalid_argument);
  EXPECT_THROW((void)SortParagraphs(u"a", -3, kDescending), std::invalid_argument);
}

struct TypedCase {
  const char* name;
  Text typed;
  std::optional<std::int64_t> lines;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class LinesPerBlockTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(LinesPerBlockTyped, IsAWholeNumberOfAtLeastOne) {
  EXPECT_EQ(ParseLinesPerBlock(GetParam().typed), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesPerBlockTyped,
    testing::Values(TypedCase{"one", u"1", 1}, TypedCase{"six", u"6", 6}, TypedCase{"typed_twelve", u"12", 12},
                    TypedCase{"blanks_around", u" 3 ", 3}, TypedCase{"plus", u"+4", 4},
                    TypedCase{"beyond_16_bits", u"40000", 40000}, TypedCase{"empty", u"", std::nullopt},
                    TypedCase{"blanks_only", u"  ", std::nullopt}, TypedCase{"zero", u"0", std::nullopt},
                    TypedCase{"negative", u"-2", std::nullopt}, TypedCase{"fraction", u"1.5", std::nullopt},
                    TypedCase{"letters", u"two", std::nullopt}, TypedCase{"plus_alone", u"+", std::nullopt},
                    TypedCase{"inner_blank", u"1 2", std::nullopt},
                    TypedCase{"beyond_64_bits", u"99999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
