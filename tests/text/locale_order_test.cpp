// The locale order of SortBlocks, by ICU's collation: cases in given
// locales, and a differential check against ICU's own comparison.
#include "workbench/text/collation.h"
#include "workbench/text/sort_orders.h"

#include "tests/text/random_text.h"
#include "workbench/text/blanks.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace molvek {
namespace {

using enum SortOrder;
using enum SortKind;

// Puts a break behind each line, then takes the last one off again when closed is false. The test
// on an empty result keeps the resize from going below zero when there are no lines.
Text Joined(const std::vector<Text>& lines, bool closed) {
  Text out;
  for (const Text& line : lines) out.append(line).append(kLineBreak);
  if (!closed && !out.empty()) out.resize(out.size() - kLineBreak.size());
  return out;
}

// Both lists hold bare lines; Joined adds the breaks. The name also becomes part of the test's
// name, so it has to stay distinct within the table.
struct LocaleCase {
  const char* name;
  const char* locale;
  std::vector<Text> source;
  std::vector<Text> expected;
};

class LocaleOrderTable : public ::testing::TestWithParam<LocaleCase> {};

// The source goes in without its last break and the expected text has one, so each row also
// requires that SortBlocks closes the last line. With a block size of 1 each line is sorted by
// itself.
TEST_P(LocaleOrderTable, SortsAsTheLocaleCollates) {
  const LocaleCase& c = GetParam();
  const SortOptions options{.order = kLocale, .locale = c.locale};
  EXPECT_EQ(SortBlocks(Joined(c.source, false), 1, options), Joined(c.expected, true));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleOrderTable,
    ::testing::Values(
        // Letters first, then accents, then case: the lower case first in English.
        LocaleCase{"case", "en_US", {u"b", u"B", u"A", u"a"}, {u"a", u"A", u"b", u"B"}},
        LocaleCase{"accents",
                   "en_US",
                   {u"resumes", u"r\u00e9sum\u00e9", u"resume"},
                   {u"resume", u"r\u00e9sum\u00e9", u"resumes"}},
        // Digits one by one, before letters; blanks at the ends don't count.
        LocaleCase{
            "digits", "en_US", {u"item2", u"abc", u"item10", u"  1x"}, {u"  1x", u"abc", u"item10", u"item2"}},
        // Danish puts the upper case first.
        LocaleCase{"upper first", "da_DK", {u"a", u"A"}, {u"A", u"a"}},
        // German: umlauts go with their base letters; Swedish: after z.
        LocaleCase{"German",
                   "de_DE",
                   {u"Zebra", u"\u00c4pfel", u"Apfel", u"B\u00e4r", u"\u00f6l", u"Ofen"},
                   {u"Apfel", u"\u00c4pfel", u"B\u00e4r", u"Ofen", u"\u00f6l", u"Zebra"}},
        LocaleCase{"Swedish",
                   "sv_SE",
                   {u"\u00f6l", u"zebra", u"\u00e4pple", u"\u00e5ngest", u"apa"},
                   {u"apa", u"zebra", u"\u00e5ngest", u"\u00e4pple", u"\u00f6l"}},
        // French of France weighs accents from the front, Canadian French from the back.
        LocaleCase{"French",
                   "fr_FR",
                   {u"c\u00f4t\u00e9", u"c\u00f4te", u"cot\u00e9", u"cote"},
                   {u"cote", u"cot\u00e9", u"c\u00f4te", u"c\u00f4t\u00e9"}},
        LocaleCase{"Canadian French",
                   "fr_CA",
                   {u"c\u00f4t\u00e9", u"c\u00f4te", u"cot\u00e9", u"cote"},
                   {u"cote", u"c\u00f4te", u"cot\u00e9", u"c\u00f4t\u00e9"}},
        // Spanish: ñ is a letter of its own, after n.
        LocaleCase{"Spanish", "es_ES", {u"\u00f1u", u"nz", u"oa"}, {u"nz", u"\u00f1u", u"oa"}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "Canadian
      // French" has to become "Canadian_French".
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// Descending order turns the keys round but not the lines that tie. Keys b, a, b, a with the
// numbers 1 to 4 give a2 a4 b1 b3 ascending and b1 b3 a2 a4 descending; reversing the ascending
// result would wrongly give b3 b1 a4 a2.
TEST(LocaleOrder, EqualKeysKeepTheirOrderBothWays) {
  const Text source = u"b\t1\r\na\t2\r\nb\t3\r\na\t4";
  SortOptions options{.order = kLocale, .key_field = 1, .locale = "en_US"};
  EXPECT_EQ(SortBlocks(source, 1, options), u"a\t2\r\na\t4\r\nb\t1\r\nb\t3\r\n");
  options.direction = kDescending;
  EXPECT_EQ(SortBlocks(source, 1, options), u"b\t1\r\nb\t3\r\na\t2\r\na\t4\r\n");
}

TEST(LocaleOrder, SortsBlocksByTheirFirstLines) {
  // Blocks of two lines; the last one completed with an empty line.
  const Text source = u"\u00e4\r\n1\r\nz\r\n2\r\na\r\n3\r\nb";
  // The four blocks start with ä, z, a and b, and their second lines move with them. Block b has
  // no second line in the source, so it comes out with an empty one. Swedish puts ä behind z.
  EXPECT_EQ(SortBlocks(source, 2, {.order = kLocale, .locale = "sv_SE"}),
            u"a\r\n3\r\nb\r\n\r\nz\r\n2\r\n\u00e4\r\n1\r\n");
  // In German ä differs from a by its accent alone and follows it, so descending order gives z, b,
  // ä, a.
  EXPECT_EQ(SortBlocks(source, 2, {.direction = kDescending, .order = kLocale, .locale = "de_DE"}),
            u"z\r\n2\r\nb\r\n\r\n\u00e4\r\n1\r\na\r\n3\r\n");
}

TEST(LocaleOrder, KeyFieldAtASeparator) {
  const Text source = u"1;\u00e5l\r\n2;zoo\r\n3;\r\n4;Al";
  EXPECT_EQ(SortBlocks(source, 1, {.order = kLocale, .key_field = 2, .separator = u";", .locale = "sv_SE"}),
            u"3;\r\n4;Al\r\n2;zoo\r\n1;\u00e5l\r\n");
}

// The codeset behind the dot and the modifier behind the at sign are cut off, also when both are
// there. C, POSIX and an empty name give an empty id, which stands for ICU's root locale.
TEST(LocaleOrder, RootCollationForTheCLocale) {
  EXPECT_EQ(IcuLocaleId("de_DE.UTF-8"), "de_DE");
  EXPECT_EQ(IcuLocaleId("ca_ES@valencia"), "ca_ES");
  EXPECT_EQ(IcuLocaleId("sv_SE.ISO-8859-1@euro"), "sv_SE");
  EXPECT_EQ(IcuLocaleId("C.UTF-8"), "");
  EXPECT_EQ(IcuLocaleId("POSIX"), "");
  EXPECT_EQ(IcuLocaleId(""), "");
  EXPECT_TRUE(LocaleOrderAvailable());
}

// ---- Differential: ICU's own comparison of the whole (trimmed) lines ----

icu::UnicodeString Icu(TextView text) {
  // The length is given explicitly, as a view need not end in a null; ICU takes it as a 32-bit
  // number.
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// The reference result: it compares the trimmed lines directly with ICU's collator at each step of
// a stable sort, with no sort keys. The lines are views into text, so text has to stay unchanged
// until they have been copied to out. The lines themselves are copied untrimmed, each with a break
// behind it.
Text IcuStableSort(const Text& text, const char* locale, SortOrder direction) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale), status));
  EXPECT_TRUE(U_SUCCESS(status));
  std::vector<TextView> lines;
  LineWalker walker(text);
  for (TextView line; walker.Next(line);) lines.push_back(line);
  std::stable_sort(lines.begin(), lines.end(), [&](TextView a, TextView b) {
    // ICU functions return at once when handed a status that already holds a failure, so each
    // comparison starts with a new one.
    UErrorCode s = U_ZERO_ERROR;
    // Descending swaps the operands instead of negating the answer. Equal lines thus still compare
    // as not less in both directions, and the stable sort leaves them in their source order.
    const auto c = direction == kAscending ? collator->compare(Icu(TrimBlanks(a)), Icu(TrimBlanks(b)), s)
                                           : collator->compare(Icu(TrimBlanks(b)), Icu(TrimBlanks(a)), s);
    return c == UCOL_LESS;
  });
  Text out;
  for (TextView line : lines) out.append(line).append(kLineBreak);
  return out;
}

TEST(LocaleOrder, MatchesIcusCompareOnRandomTexts) {
  std::mt19937 rng(20261220);
  // The combining acute behind an e spells é a second way, which collates as equal to the single
  // character, so differing lines can tie. CR and LF are drawn separately, so they also turn up
  // alone or in the wrong order.
  constexpr TextView kAlphabet = u"aAbz\u00e4\u00c4\u00e5\u00f6\u00e9e\u00df19 -'\u0301\r\n";
  for (const char* locale : {"de_DE", "sv_SE", "fr_CA", ""}) {
    for (int round = 0; round < 150; ++round) {
      const Text text = testing::RandomText(rng, kAlphabet, 120);
      for (SortOrder direction : {kAscending, kDescending}) {
        // ASSERT rather than EXPECT ends the test at the first difference, which the locale and
        // the round then identify; the fixed seed repeats the same texts on the next run.
        ASSERT_EQ(SortBlocks(text, 1, {.direction = direction, .order = kLocale, .locale = locale}),
                  IcuStableSort(text, locale, direction))
            << locale << " round " << round;
      }
    }
  }
}

// Enough lines that the keys are made and sorted on several threads.
TEST(LocaleOrder, MatchesIcusCompareOnALongText) {
  std::mt19937 rng(1221);
  constexpr TextView kAlphabet = u"aAbBo\u00f6\u00d6z\u00e9 1";
  Text text;
  // The alphabet has no CR or LF, so each round adds exactly one line. Short lines from so few
  // characters repeat, and those that differ only in outer blanks tie as well, so the order of
  // ties is checked on the long text too.
  for (int i = 0; i < 100'000; ++i) text.append(testing::RandomText(rng, kAlphabet, 6)).append(kLineBreak);
  EXPECT_EQ(SortBlocks(text, 1, {.order = kLocale, .locale = "de_DE"}), IcuStableSort(text, "de_DE", kAscending));
}

}  // namespace
}  // namespace molvek
