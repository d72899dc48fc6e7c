// The byte form of the sort against SortBlocks on the decoded text: the same
// bytes for every order, direction, block size and key, on small texts that
// show one rule each and on random ones.
#include "workbench/text/byte_sort.h"

#include "tests/test_locale.h"
#include "tests/text/line_texts.h"
#include "unicode/utf8.h"
#include "workbench/text/sort_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace molvek {
namespace {

using enum SortOrder;
using enum SortKind;

using text_examples::Lines;
using namespace std::string_view_literals;

using text_examples::Utf8Of;

// What the byte form writes, or nothing where it declines.
std::optional<std::string> ByteSorted(const std::string& bytes, std::int64_t n, const SortOptions& options) {
  std::string written;
  bool done = false;
  {
    // The inner block ends the life of `out` before `written` is read, so bytes that its
    // destructor may still pass on are counted as well.
    ByteOutput out([&](std::string_view piece) { written.append(piece); });
    done = Utf8SortBlocks(bytes, n, options, out);
  }
  if (!done) {
    // Declining has to come before the first byte, so that a caller can turn to the decoded sort
    // with its output still empty. EXPECT and not ASSERT, because ASSERT can't be used in a
    // function that returns a value.
    EXPECT_EQ(written, "") << "declined having written";
    return std::nullopt;
  }
  return written;
}

// SortBlocks on the UTF-16 text is the reference, and its result is encoded for the comparison.
// Declining counts as a failure, so `options` must not ask for the locale order. A failed ASSERT
// leaves only this function; a caller with a loop has to look at HasFailure() itself.
void ExpectSameAsDecoded(TextView text, std::int64_t n, const SortOptions& options) {
  const std::optional<std::string> bytes = ByteSorted(Utf8Of(text), n, options);
  ASSERT_TRUE(bytes.has_value()) << "declined";
  const std::string expected = Utf8Of(SortBlocks(text, n, options));
  if (expected.size() < 1000) {
    EXPECT_EQ(*bytes, expected);
    return;
  }
  // A large text: where they part, not the whole of both.
  const auto parted = std::mismatch(bytes->begin(), bytes->end(), expected.begin(), expected.end());
  // EXPECT_TRUE on the comparison keeps GoogleTest from printing both texts. Where one text is the
  // beginning of the other, std::mismatch stops at the shorter one's end, and the two sizes in the
  // message show it.
  EXPECT_TRUE(*bytes == expected) << "they part at byte " << (parted.first - bytes->begin()) << " of "
                                  << bytes->size() << " and " << expected.size();
}

// A case holds no expected text, since the decoded sort supplies it. The direction in `options`
// has no effect: the test sets it to each of the two in turn.
struct SameCase {
  const char* name;
  Text source;
  std::int64_t lines_per_block;
  SortOptions options;
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.name; }

class ByteSortTable : public ::testing::TestWithParam<SameCase> {
 protected:
  // The locale belongs to the whole process and decides how the C library maps letters to upper
  // case, so it is set before either sort runs.
  void SetUp() override { UseCaseTestLocale(); }
};

// Each case both ways: ascending and descending.
TEST_P(ByteSortTable, WritesWhatTheDecodedSortGives) {
  const SameCase& c = GetParam();
  if (NeedsAstralCase(c.source)) GTEST_SKIP() << "this C library keeps the case of letters beyond U+FFFF";
  for (const SortOrder direction : {kAscending, kDescending}) {
    SCOPED_TRACE(direction == kAscending ? "ascending" : "descending");
    SortOptions options = c.options;
    options.direction = direction;
    ExpectSameAsDecoded(c.source, c.lines_per_block, options);
  }
}

constexpr SortOptions kExactOrder{};
constexpr SortOptions kNaturalOrder{.order = kNatural};
constexpr SortOptions kNumericOrder{.order = kNumeric};

// Some of the numbers behind these cases: U+10400 is D801 DC00 in UTF-16, below E000, but its
// UTF-8 lead byte F0 is above EE, the lead of U+E000. U+0131 shrinks from two bytes to one in
// upper case, while U+0250 grows from two to three. The sv suffix keeps the NUL at the end of a
// line, which a plain literal read as a C string would lose. Five lines in blocks of two leave the
// last block a line short, and the key field cases include lines without any separator.
INSTANTIATE_TEST_SUITE_P(
    Exact, ByteSortTable,
    ::testing::Values(
        SameCase{"letter_case_and_equal_keys", Lines({u"b", u"B", u"a", u"A", u"b"}), 1, kExactOrder},
        // UTF-16 puts a surrogate pair (U+10400) below U+E000 and U+FF21; UTF-8 bytes would not.
        SameCase{"supplementary_below_private_use", Lines({u"\uFF21", u"\U00010400", u"\uE000x", u"a", u"\uD7FF"}),
                 1, kExactOrder},
        SameCase{"supplementary_upper_cased", Lines({u"\U00010428b", u"\U00010400a", u"\U00010401"}), 1,
                 kExactOrder},
        // Upper case that changes the length in bytes: ı to I, ſ to S, ɐ to Ɐ.
        SameCase{"upper_case_of_another_length",
                 Lines({u"\u0131b", u"Ia", u"\u017Fz", u"SA", u"\u0250", u"\u2C6F", u"\u0131"}), 1, kExactOrder},
        SameCase{"blanks_at_both_ends", Lines({u"  b  ", u"a", u" a ", u"a  ", u"", u"   "}), 1, kExactOrder},
        // A key that goes on past another with a tab lies between that one and its line break.
        SameCase{"tabs_between_keys", Lines({u"a\tb", u"a", u"a b", u"a", u"A\t", u"a\u0001", u"a  \tc"}), 1,
                 kExactOrder},
        SameCase{"cr_and_lf_alone_inside_lines", Text(u"b\ra\r\nc\nd\r\na\r\rz\n"), 1, kExactOrder},
        SameCase{"no_final_break", Text(u"b\r\na\r\nc"), 1, kExactOrder},
        SameCase{"final_break", Text(u"b\r\na\r\n"), 1, kExactOrder},
        SameCase{"only_lone_crs", Text(u"\r\r\r"), 1, kExactOrder},
        SameCase{"only_a_break", Text(u"\r\n"), 1, kExactOrder}, SameCase{"empty_text", Text(), 1, kExactOrder},
        SameCase{"two_lines_a_block_completed", Lines({u"d", u"1", u"b", u"2", u"c"}), 2, kExactOrder},
        SameCase{"three_lines_a_block_lone_cr", Text(u"c\r\n1\r\n2\r\na\rb\r\nx"), 3, kExactOrder},
        SameCase{"more_lines_a_block_than_lines", Lines({u"b", u"a"}), 5, kExactOrder},
        SameCase{"nul_past_a_short_key", Lines({u"a\0"sv, u"a", u"abcdefgh\0"sv, u"abcdefgh", u"abcdefgh\u00E9"}),
                 1, kExactOrder},
        // Keys that part only after the first eight bytes, and after 64.
        SameCase{"long_shared_start",
                 Lines({u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789b",
                        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz0123456789A",
                        u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz\u00E9",
                        u"abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz\u00C9a",
                        u"abcdefghij\U00010400", u"abcdefghij\uE000"}),
                 1, kExactOrder},
        // Blanks past the first bytes: trailing ones don't count, inner ones do.
        SameCase{"blanks_past_a_long_shared_start",
                 Lines({u"abcdefghijklmnopqrst                              ",
                        u"abcdefghijklmnopqrst                              x", u"abcdefghijklmnopqrst",
                        u"abcdefghijklmnopqrst\t", u"abcdefghijklmnopqrst                    \u00E9 ",
                        u"ABCDEFGHIJKLMNOPQRST                              "}),
                 1, kExactOrder},
        // Trailing blanks that reach past the bytes the first levels compare, before an equal key.
        SameCase{"trailing_blanks_past_a_long_shared_start",
                 Lines({u"abcdefghijklmnopqrst      ", u"abcdefghijklmnopqrst", u"abcdefghijklmnopqrst  ",
                        u"abcdefghijklmnopqrst      !", u"abcdefghijklmnopqrst                 "}),
                 1, kExactOrder},
        SameCase{"key_field_tab", Lines({u"x\tb\t1", u"y\ta", u"z", u"w\t B \tq", u"v\t\tr"}), 1,
                 SortOptions{.key_field = 2}},
        SameCase{"key_field_separator_of_two", Lines({u"1::b", u"2::a::c", u"3:a", u"4::A"}), 1,
                 SortOptions{.key_field = 2, .separator = u"::"}},
        SameCase{"key_field_separator_not_ascii", Lines({u"1\u2192b", u"2\u2192a\u2192c", u"3", u"4\u2192\u00E9"}),
                 1, SortOptions{.key_field = 2, .separator = u"\u2192"}},
        SameCase{"key_field_of_blocks", Lines({u"1 b", u"x", u"2 a", u"y", u"3 c"}), 2,
                 SortOptions{.key_field = 2, .separator = u" "}}),
    [](const auto& info) { return std::string(info.param.name); });

// Plain character order puts file10 before file2; by value 2 comes before 10. The run of 21 digits
// is past 2^64 - 1, so it can't be compared as a 64-bit integer, and x0000000000001 has the value
// of x1. In the last case the digits begin at the ninth byte, just after a shared start of eight.
INSTANTIATE_TEST_SUITE_P(
    Natural, ByteSortTable,
    ::testing::Values(
        SameCase{"digit_runs_by_value", Lines({u"file10", u"file2", u"FILE02", u"file", u"file1a", u"file1"}), 1,
                 kNaturalOrder},
        SameCase{"run_against_other_characters",
                 Lines({u"a1", u"a\u0001", u"a", u"a ", u"a\u00E9", u"a0", u"a00"}), 1, kNaturalOrder},
        SameCase{"long_runs",
                 Lines({u"x123456789012345678901", u"x99999999999999999999", u"x0000000000001", u"x1"}), 1,
                 kNaturalOrder},
        SameCase{"runs_after_the_prefix", Lines({u"abcdefgh10", u"abcdefgh9", u"ABCDEFGH9a", u"abcdefgh"}), 1,
                 kNaturalOrder}),
    [](const auto& info) { return std::string(info.param.name); });

// 007.50 and 7.5 are one number written in two ways, as are 0 and -0. The long numbers need a
// comparison by digits: near 1.2e20 neighbouring doubles lie 16384 apart, so 123456789012345678901
// and 123456789012345678900.1 could not be told apart as doubles.
INSTANTIATE_TEST_SUITE_P(
    Numeric, ByteSortTable,
    ::testing::Values(SameCase{"signs_and_fractions",
                               Lines({u"-1", u"-1.5", u"0", u"-0", u"+3", u"abc", u"10", u"9.99", u"  7", u".5",
                                      u"-.25", u"007.50", u"7.5", u"3x", u""}),
                               1, kNumericOrder},
                      // Keys without a number tie, the empty one too, and keep their order.
                      SameCase{"no_number_ties", Lines({u"b", u"5", u"a", u"", u"c"}), 1, kNumericOrder},
                      SameCase{"long_numbers",
                               Lines({u"123456789012345678901", u"-123456789012345678901",
                                      u"123456789012345678900.1", u"-123456789012345678901.5"}),
                               1, kNumericOrder},
                      SameCase{"numeric_key_field", Lines({u"b\t-2", u"a\t10", u"c", u"d\t2"}), 1,
                               SortOptions{.order = kNumeric, .key_field = 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines are out of order, so a sort that did run would have something to change; ByteSorted
// also checks that nothing was written.
TEST(ByteSort, LeavesTheLocaleOrderToTheDecodedPath) {
  EXPECT_EQ(ByteSorted("b\r\na", 1, SortOptions{.order = kLocale}), std::nullopt);
}

// One line needs no sorting, yet the arguments are still checked: no lines in a block, a negative
// key field, and an empty separator with a key field chosen.
TEST(ByteSort, RefusesWhatSortBlocksRefuses) {
  EXPECT_THROW(ByteSorted("a", 0, {}), std::invalid_argument);
  EXPECT_THROW(ByteSorted("a", 1, SortOptions{.key_field = -1}), std::invalid_argument);
  EXPECT_THROW(ByteSorted("a", 1, SortOptions{.key_field = 1, .separator = u""}), std::invalid_argument);
}

// Characters of every kind the keys treat apart, as code points.
constexpr std::u32string_view kRandomCharacters =
    U"aAbBzZ\u00E9\u00C9\u0131I\u017FsS\U00010428\U00010400\U0001F600\uE000\uFF21\uFF41  \t\t\r\n0123456789-+.,:"
    U"\u0001";

// Picks whole code points, so a surrogate pair is never cut, and `max_length` counts characters,
// not UTF-16 units. CR and LF are among the characters, so the text can hold more line breaks than
// `lines` suggests. No lines give an empty text.
Text RandomLines(std::mt19937& rng, std::size_t lines, std::size_t max_length) {
  Text text;
  char16_t units[2];
  for (std::size_t l = 0; l < lines; ++l) {
    const std::size_t length = rng() % (max_length + 1);
    for (std::size_t i = 0; i < length; ++i) {
      const char32_t c = kRandomCharacters[rng() % kRandomCharacters.size()];
      text.append(units, PutUtf16(c, units));
    }
    // The last line gets its break about half the time, so texts with and without a final break
    // both occur.
    if (l + 1 < lines || rng() % 2 == 0) text += kLineBreak;
  }
  return text;
}

SortOptions RandomOptions(std::mt19937& rng) {
  SortOptions options;
  options.direction = rng() % 2 == 0 ? kAscending : kDescending;
  // The exact order stands twice and so comes up in half of the draws. The locale order is left
  // out because the byte form declines it.
  options.order = std::array{kExact, kExact, kNatural, kNumeric}[rng() % 4];
  // Two times in three there is no key field (0); otherwise it is 1, 2 or 3, often more than a
  // short random line has.
  options.key_field = rng() % 3 == 0 ? static_cast<std::int64_t>(rng() % 3 + 1) : 0;
  // The array is a temporary, but its views point at string literals, which live as long as the
  // program.
  options.separator = std::array<TextView, 3>{u"\t", u" ", u":"}[rng() % 3];
  return options;
}

TEST(ByteSort, RandomTextsGiveWhatTheDecodedSortGives) {
  UseCaseTestLocale();
  // The standard fixes the output of mt19937 for a given seed, and the helpers use remainders
  // rather than library distributions, whose results may differ between libraries. A failing round
  // therefore comes back on the next run.
  std::mt19937 rng(20261220);
  for (int round = 0; round < 3000; ++round) {
    const Text text = RandomLines(rng, rng() % 12, 10);
    // Skipping here also skips the draws for `n` and `options`, so where it happens the later
    // rounds differ from those on a system that maps these letters.
    if (NeedsAstralCase(text)) continue;
    const std::int64_t n = static_cast<std::int64_t>(rng() % 3 + 1);
    const SortOptions options = RandomOptions(rng);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " lines a block, order " +
                 std::to_string(static_cast<int>(options.order)) +
                 (options.direction == kDescending ? ", descending" : "") + ", key field " +
                 std::to_string(options.key_field) + " at '" + Utf8Of(options.separator) + "'");
    ExpectSameAsDecoded(text, n, options);
    // The first failing round is enough; without this a single fault could fill the log with
    // thousands of rounds.
    if (HasFailure()) return;
  }
}

// Long lines that begin alike, so that keys are compared far past their first bytes.
TEST(ByteSort, RandomLinesThatBeginAlikeGiveWhatTheDecodedSortGives) {
  UseCaseTestLocale();
  std::mt19937 rng(1220);
  // The same sixteen letters each time, with blanks before them, in capitals with an accented
  // letter after them, or with blanks after them, so the keys part late or only by what follows.
  constexpr std::array<TextView, 3> kStarts{u"  abcdefghijklmnop", u"ABCDEFGHIJKLMNOP\u00C9",
                                            u"abcdefghijklmnop  "};
  for (int round = 0; round < 1000; ++round) {
    Text text;
    const std::size_t lines = rng() % 10;
    for (std::size_t l = 0; l < lines; ++l) {
      text.append(kStarts[rng() % kStarts.size()]);
      // The random piece may end in a break of its own, and then the blanks added below start a
      // new line.
      text.append(RandomLines(rng, 1, 30));
      if (rng() % 3 == 0) text.append(rng() % 40, u' ');
      text.append(kLineBreak);
    }
    if (NeedsAstralCase(text)) continue;
    const std::int64_t n = static_cast<std::int64_t>(rng() % 2 + 1);
    const SortOptions options = RandomOptions(rng);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectSameAsDecoded(text, n, options);
    if (HasFailure()) return;
  }
}

// Enough lines that the cut, the sort and the writing run on several
// threads (where the machine has them), with many equal keys.
TEST(ByteSort, LargeTextsGiveWhatTheDecodedSortGives) {
  UseCaseTestLocale();
  std::mt19937 rng(7);
  const Text text = RandomLines(rng, 200000, 6);
  // Among 200000 random lines such letters are all but certain, so this skips the test wherever
  // wchar_t has 16 bits.
  if (NeedsAstralCase(text)) GTEST_SKIP() << "this C library keeps the case of letters beyond U+FFFF";
  for (const SortOptions& options :
       {SortOptions{}, SortOptions{.direction = kDescending}, SortOptions{.order = kNatural},
        SortOptions{.direction = kDescending, .order = kNumeric, .key_field = 2, .separator = u" "}}) {
    ExpectSameAsDecoded(text, 1, options);
  }
  // Blocks of three lines have to keep their lines together wherever the work is divided.
  ExpectSameAsDecoded(text, 3, SortOptions{});
}

}  // namespace
}  // namespace molvek
