/*
 * Checks sorting of line blocks by natural, numeric and exact order, by whole line or by one
 * field. Tables of small examples fix the rules, and two randomized tests then compare SortBlocks
 * with PlainSort, a slow insertion sort built on PlainNatural and PlainNumeric. PlainSort takes
 * its keys from KeyField, which therefore has expected values of its own. The random generators
 * start from fixed seeds, so a failing round can be repeated.
 */
#include "workbench/text/sort_orders.h"

#include "tests/text/line_texts.h"
#include "tests/text/random_text.h"
#include "workbench/text/blanks.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace molvek {
namespace {

using enum SortOrder;
using enum SortKind;

using text_examples::Lines;
using text_examples::Output;

struct OrderCase {
  const char* name;
  Text source;
  // Lines that move together as one block. Only the first line of a block supplies the key, and a
  // short last block is filled up with empty lines: p10, x, p9 in blocks of 2 gives p9, an empty
  // line, p10, x.
  std::int64_t lines_per_block;
  SortOptions options;
  Text expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class SortBlocksTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortBlocksTable, GivesTheOrder) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(SortBlocks(c.source, c.lines_per_block, c.options), c.expected);
}

// Fields not named here keep their defaults: ascending direction and the whole line as key.
constexpr SortOptions kNaturalUp{.order = kNatural};
constexpr SortOptions kNaturalDown{.direction = kDescending, .order = kNatural};
constexpr SortOptions kNumericUp{.order = kNumeric};
constexpr SortOptions kNumericDown{.direction = kDescending, .order = kNumeric};

// A digit run counts as one number, so v1.9 comes before v1.10 although the character 1 is below
// 9. Runs of equal value tie whatever their leading zeros, and ties keep their input order in both
// directions. The 20-digit and 30-digit runs exceed 64 bits, so an implementation cannot pass by
// converting runs to a built-in integer of that size.
INSTANTIATE_TEST_SUITE_P(
    Natural, SortBlocksTable,
    ::testing::Values(OrderCase{"digits_by_value", Lines({u"file10", u"file2", u"file1"}), 1, kNaturalUp,
                                Output({u"file1", u"file2", u"file10"})},
                      OrderCase{"leading_zeros_equal_keep_order", Lines({u"a007", u"a7", u"a07", u"a6"}), 1,
                                kNaturalUp, Output({u"a6", u"a007", u"a7", u"a07"})},
                      OrderCase{"beyond_64_bits",
                                Lines({u"x123456789012345678901234567890", u"x99999999999999999999", u"x5"}), 1,
                                kNaturalUp,
                                Output({u"x5", u"x99999999999999999999", u"x123456789012345678901234567890"})},
                      OrderCase{"several_runs", Lines({u"v1.10", u"v1.9", u"v1.9.1", u"v0.99"}), 1, kNaturalUp,
                                Output({u"v0.99", u"v1.9", u"v1.9.1", u"v1.10"})},
                      OrderCase{"case_and_blanks_ignored", Lines({u"  B2", u"a10", u"b1 "}), 1, kNaturalUp,
                                Output({u"a10", u"b1 ", u"  B2"})},
                      OrderCase{"empty_lines_first", Lines({u"b", u"", u"a", u"", u"c"}), 1, kNaturalUp,
                                Output({u"", u"", u"a", u"b", u"c"})},
                      OrderCase{"digits_before_letters", Lines({u"ab", u"a1", u"a"}), 1, kNaturalUp,
                                Output({u"a", u"a1", u"ab"})},
                      OrderCase{"descending_stable", Lines({u"f2", u"F02", u"f10", u"f1"}), 1, kNaturalDown,
                                Output({u"f10", u"f2", u"F02", u"f1"})},
                      OrderCase{"blocks_by_first_line", Lines({u"p10", u"x", u"p9", u"y"}), 2, kNaturalUp,
                                Output({u"p9", u"y", u"p10", u"x"})},
                      OrderCase{"last_block_completed", Lines({u"p10", u"x", u"p9"}), 2, kNaturalUp,
                                Output({u"p9", u"", u"p10", u"x"})},
                      OrderCase{"no_lines", Text(), 3, kNaturalUp, Text()}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the number at the start of a line counts, and lines without one tie with each other below
// every number: first when ascending, last when descending. A lone "-" is no number, while ".75"
// and "1." are. In beyond_64_bits a double would round 99999999999999999999.5 and
// 100000000000000000000 to the same value, and the tie would leave them in input order, which is
// the wrong one.
INSTANTIATE_TEST_SUITE_P(
    Numeric, SortBlocksTable,
    ::testing::Values(
        OrderCase{"by_value", Lines({u"10 apples", u"9 pears", u"100"}), 1, kNumericUp,
                  Output({u"9 pears", u"10 apples", u"100"})},
        OrderCase{"signs", Lines({u"3", u"-2", u"+1", u"-10", u"0"}), 1, kNumericUp,
                  Output({u"-10", u"-2", u"0", u"+1", u"3"})},
        OrderCase{"decimal_points", Lines({u"1.5", u"1.25", u"-0.5", u".75", u"1."}), 1, kNumericUp,
                  Output({u"-0.5", u".75", u"1.", u"1.25", u"1.5"})},
        OrderCase{"zero_forms_equal", Lines({u"-0", u"0.00", u"00", u"+.0"}), 1, kNumericUp,
                  Output({u"-0", u"0.00", u"00", u"+.0"})},
        OrderCase{"no_number_first_in_order", Lines({u"5", u"b", u"-", u"", u"a", u"-1"}), 1, kNumericUp,
                  Output({u"b", u"-", u"", u"a", u"-1", u"5"})},
        OrderCase{"beyond_64_bits",
                  Lines({u"100000000000000000000", u"99999999999999999999.5", u"-100000000000000000001"}), 1,
                  kNumericUp,
                  Output({u"-100000000000000000001", u"99999999999999999999.5", u"100000000000000000000"})},
        OrderCase{"negative_decimals", Lines({u"-1", u"-1.5", u"-1.25", u"-2", u"-0.75"}), 1, kNumericUp,
                  Output({u"-2", u"-1.5", u"-1.25", u"-1", u"-0.75"})},
        OrderCase{"leading_blanks", Lines({u"   20", u"3"}), 1, kNumericUp, Output({u"3", u"   20"})},
        OrderCase{"descending_stable", Lines({u"1 a", u"2", u"1 b", u"x"}), 1, kNumericDown,
                  Output({u"2", u"1 a", u"1 b", u"x"})}),
    [](const auto& info) { return std::string(info.param.name); });

// Fields count from 1, and a line with too few of them has an empty key, which sorts first when
// ascending. A separator at the start of a line makes field 1 empty, so field 2 of "\tb\t" is b,
// while field 2 of "c\t" is empty. The whole line moves with its key.
INSTANTIATE_TEST_SUITE_P(Key, SortBlocksTable,
                         ::testing::Values(OrderCase{"second_field",
                                                     Lines({u"1\tb", u"2\ta", u"3\tc"}),
                                                     1,
                                                     {.key_field = 2},
                                                     Output({u"2\ta", u"1\tb", u"3\tc"})},
                                           OrderCase{"missing_field_empty_first",
                                                     Lines({u"1\tb", u"2", u"3\ta"}),
                                                     1,
                                                     {.key_field = 2},
                                                     Output({u"2", u"3\ta", u"1\tb"})},
                                           OrderCase{"separator_at_the_ends",
                                                     Lines({u"\tb\t", u"\ta", u"c\t"}),
                                                     1,
                                                     {.key_field = 2},
                                                     Output({u"c\t", u"\ta", u"\tb\t"})},
                                           OrderCase{"other_separator",
                                                     Lines({u"x;10", u"y;9", u"z;9"}),
                                                     1,
                                                     {.order = kNumeric, .key_field = 2, .separator = u";"},
                                                     Output({u"y;9", u"z;9", u"x;10"})},
                                           OrderCase{"long_separator",
                                                     Lines({u"a::b2::", u"b::b10", u"c::a"}),
                                                     1,
                                                     {.order = kNatural, .key_field = 2, .separator = u"::"},
                                                     Output({u"c::a", u"a::b2::", u"b::b10"})},
                                           OrderCase{"field_one_is_before_first_separator",
                                                     Lines({u"b\ta", u"a\tb"}),
                                                     1,
                                                     {.key_field = 1},
                                                     Output({u"a\tb", u"b\ta"})},
                                           OrderCase{"blocks_by_first_line_field",
                                                     Lines({u"k\t2", u"z\t0", u"k\t1", u"y\t9"}),
                                                     2,
                                                     {.key_field = 2},
                                                     Output({u"k\t1", u"y\t9", u"k\t2", u"z\t0"})},
                                           OrderCase{"equal_keys_keep_order_descending",
                                                     Lines({u"1\tb", u"2\ta", u"3\tb"}),
                                                     1,
                                                     {.direction = kDescending, .key_field = 2},
                                                     Output({u"1\tb", u"3\tb", u"2\ta"})}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SortBlocks, ExactOrderOnWholeLinesIsSortParagraphs) {
  // The quirks of the exact sort (a tab below CR, equal lines reversed descending) stay.
  const Text text = Lines({u"b", u"a\tx", u"B", u"a", u"c"});
  for (SortOrder direction : {kAscending, kDescending}) {
    for (std::int64_t n : {1, 2}) {
      // Without a key field, descending exact order reverses equal lines, here b and B. With a key
      // field equal lines keep their input order, as equal_keys_keep_order_descending shows, so
      // the two paths cannot be merged without changing results. The five lines also leave an
      // incomplete last block when n is 2.
      EXPECT_EQ(SortBlocks(text, n, {.direction = direction}), SortParagraphs(text, n, direction));
    }
  }
}

TEST(SortBlocks, RefusesBadSettings) {
  EXPECT_THROW((void)SortBlocks(u"a", 0, kNaturalUp), std::invalid_argument);
  EXPECT_THROW((void)SortBlocks(u"a", 1, {.key_field = -1}), std::invalid_argument);
  // The empty separator is paired with a key field, the setting in which a separator is needed to
  // cut the line.
  EXPECT_THROW((void)SortBlocks(u"a", 1, {.key_field = 2, .separator = u""}), std::invalid_argument);
}

TEST(KeyField, CutsLikeCut) {
  struct Case {
    TextView line;
    std::int64_t field;
    TextView expected;
  };
  // Two separators in a row enclose an empty field, and a field past the last one is empty too:
  // "abc" has no field 2, so the result is empty and not the whole line.
  for (const Case& c :
       {Case{u"a\tb\tc", 1, u"a"}, Case{u"a\tb\tc", 3, u"c"}, Case{u"a\tb\tc", 4, u""}, Case{u"\t\tc", 2, u""},
        Case{u"abc", 1, u"abc"}, Case{u"abc", 2, u""}, Case{u"", 1, u""}}) {
    EXPECT_EQ(KeyField(c.line, c.field, u"\t"), c.expected) << c.field;
  }
}

TEST(SortKindNamed, KnowsTheNames) {
  EXPECT_EQ(SortKindNamed("natural"), kNatural);
  EXPECT_EQ(SortKindNamed("numeric"), kNumeric);
  EXPECT_EQ(SortKindNamed("exact"), kExact);
  // Names match by exact case, and an unknown one gives nullopt instead of a default order.
  EXPECT_EQ(SortKindNamed("Natural"), std::nullopt);
  EXPECT_EQ(SortKindNamed("locale"), kLocale);
  EXPECT_EQ(SortKindNamed("Locale"), std::nullopt);
}

// ---- Differential: against a plain stable insertion sort with plain comparisons ----

// Natural order the plain way: the key as a list of items, a run of digits
// being one item (its value by std::stoull, short runs here) that compares
// with a character by its first digit.
int PlainNatural(TextView a, TextView b) {
  struct Item {
    // The character itself, or the first digit of a run; it decides only when at least one side is
    // not a run.
    char16_t first;
    std::optional<unsigned long long> value;
  };
  auto items = [](TextView s) {
    std::vector<Item> out;
    // No step in the loop header, because a pass moves i by one character or by a whole digit run.
    for (std::size_t i = 0; i < s.size();) {
      std::size_t end = i;
      while (end < s.size() && s[end] >= u'0' && s[end] <= u'9') ++end;
      if (end == i) {
        out.push_back({s[i++], std::nullopt});
        continue;
      }
      // std::stoull throws when a run does not fit in unsigned long long, so texts given to this
      // helper need short runs.
      out.push_back({s[i], std::stoull(std::string(s.begin() + i, s.begin() + end))});
      i = end;
    }
    return out;
  };
  const auto ia = items(a), ib = items(b);
  for (std::size_t i = 0; i < ia.size() && i < ib.size(); ++i) {
    // Two runs compare by value alone, so 007 and 7 tie and the walk goes on. For a10 and a9 the
    // first items tie, then 10 against 9 gives 1.
    if (ia[i].value && ib[i].value) {
      if (*ia[i].value != *ib[i].value) return *ia[i].value < *ib[i].value ? -1 : 1;
    } else if (ia[i].first != ib[i].first) {
      // A run against a character always ends here, since the character is no digit and the two
      // cannot be equal. That puts a1 before ab.
      return ia[i].first < ib[i].first ? -1 : 1;
    }
  }
  // When all shared items tie, the key with fewer items is smaller, so v1.9 comes before v1.9.1.
  // The difference of the two comparisons is -1, 0 or 1.
  return (ia.size() > ib.size()) - (ia.size() < ib.size());
}

// Numeric order the plain way: strtod on short numbers; lines without one first.
int PlainNumeric(TextView a, TextView b) {
  auto value = [](TextView s) -> std::optional<double> {
    const std::string bytes(s.begin(), s.end());
    const char* start = bytes.c_str();
    while (*start == ' ') ++start;
    // strtod alone would not do: it returns 0 for text without a number, just as for a real zero,
    // and it accepts words such as "inf" and "nan".
    if (!(*start == '-' || *start == '+' || *start == '.' || (*start >= '0' && *start <= '9')))
      return std::nullopt;
    const char* p = start + (*start == '-' || *start == '+');
    // A digit must follow the sign, directly or after a point, so "-" and "+." have no number
    // while "-.5" has one. Reading p[1] is valid even at the last character, because the string's
    // terminating zero follows it.
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) return std::nullopt;
    // strtod stops at the first character that cannot continue the number, so "10 APPLES" gives
    // 10. It would also read 0X1 as hexadecimal and 1E5 as an exponent; the alphabets used with
    // numeric order below can form neither.
    return std::strtod(start, nullptr);
  };
  const auto va = value(a), vb = value(b);
  // Exactly one side has a number here, and that side is the greater.
  if (va.has_value() != vb.has_value()) return va ? 1 : -1;
  // Two lines without a number tie. Negative zero equals zero as a double, so "-0" and "0.00" tie
  // as well.
  if (!va || *va == *vb) return 0;
  return *va < *vb ? -1 : 1;
}

// Field 0 means the whole line. Fields are cut at tabs only, so a comparison with SortBlocks must
// leave the separator at its default.
Text PlainSort(TextView text, SortKind order, std::int64_t field, SortOrder direction) {
  std::vector<Text> lines;
  LineWalker walker(text);
  for (TextView line; walker.Next(line);) lines.emplace_back(line);
  auto key = [&](const Text& line) {
    // The field is cut out before trimming, so blanks around a field do not count, just like those
    // around a whole line. Upper case makes every order ignore case.
    return ToUpper(TrimBlanks(field > 0 ? KeyField(line, field, u"\t") : TextView(line)));
  };
  auto compare = [&](const Text& a, const Text& b) {
    if (order == kNatural) return PlainNatural(key(a), key(b));
    if (order == kNumeric) return PlainNumeric(key(a), key(b));
    // Exact order compares the keys unit by unit; the next line reduces the result to -1, 0 or 1.
    const int c = key(a).compare(key(b));
    return (c > 0) - (c < 0);
  };
  // Before each pass the lines in front of i are already in order, and line i then moves forward
  // past its neighbours until one may stay before it.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    for (std::size_t j = i; j > 0; --j) {
      const int c = compare(lines[j - 1], lines[j]);
      // Stopping on 0 in both directions is what makes the sort stable. With a strict test, equal
      // lines would swap and lose their input order.
      if (direction == kAscending ? c <= 0 : c >= 0) break;
      std::swap(lines[j - 1], lines[j]);
    }
  }
  Text out;
  // Every line gets a break, including a last one that had none in the source, as SortBlocks does.
  for (const Text& line : lines) out.append(line).append(kLineBreak);
  return out;
}

// Lines of short signed decimal numbers ("-1.5", "10", ".0", "-"), where random characters rarely make two close
// ones.
Text RandomNumberLines(std::mt19937& rng) {
  Text text;
  auto digits = [&] {
    Text d;
    // Zero to two digits out of 0, 1 and 5. So few choices make equal values in different forms,
    // such as "1", "01" and "1.0", common.
    for (std::size_t i = rng() % 3; i > 0; --i) d.push_back(u"015"[rng() % 3]);
    return d;
  };
  for (std::size_t line = rng() % 10; line > 0; --line) {
    if (rng() % 2) text.push_back(u'-');
    text.append(digits());
    // The point is written even when no digits follow, so lines like "5.", "." and "-." occur,
    // some with a number and some without.
    if (rng() % 2) text.append(u".").append(digits());
    text.append(kLineBreak);
  }
  return text;
}

TEST(SortBlocks, NumericMatchesAPlainSortOnRandomNumbers) {
  std::mt19937 rng(1220);
  for (int round = 0; round < 2000; ++round) {
    const Text text = RandomNumberLines(rng);
    for (SortOrder direction : {kAscending, kDescending}) {
      // Blocks of one line, because PlainSort moves single lines and never fills up a block.
      ASSERT_EQ(SortBlocks(text, 1, {.direction = direction, .order = kNumeric}),
                PlainSort(text, kNumeric, 0, direction))
          << "round " << round;
    }
  }
}

TEST(SortBlocks, MatchesAPlainSortOnRandomTexts) {
  std::mt19937 rng(20261220);
  struct Setting {
    SortKind order;
    std::int64_t field;
    TextView alphabet;
  };
  // The alphabets for field 2 contain a tab, without which every key would be empty. CR and LF are
  // separate entries, so lone ones can turn up inside a line. Exact order is tried with a field
  // only: on whole lines SortBlocks follows SortParagraphs, which reverses equal lines when
  // descending, while PlainSort keeps their order.
  for (const Setting& s :
       {Setting{kNatural, 0, u"ab1290 \r\n"}, Setting{kNatural, 2, u"aB109\t\r\n"},
        Setting{kNumeric, 0, u"-+.0159 a\r\n"}, Setting{kNumeric, 2, u"-.19x\t\r\n"},
        Setting{kNumeric, 0, u"-.15\r\n"}, Setting{kNatural, 0, u"a10\r\n"}, Setting{kExact, 2, u"aBb \t\r\n"}}) {
    for (int round = 0; round < 300; ++round) {
      const Text text = testing::RandomText(rng, s.alphabet, 60);
      for (SortOrder direction : {kAscending, kDescending}) {
        const SortOptions options{.direction = direction, .order = s.order, .key_field = s.field};
        ASSERT_EQ(SortBlocks(text, 1, options), PlainSort(text, s.order, s.field, direction))
            << "order " << static_cast<int>(s.order) << " field " << s.field << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace molvek
