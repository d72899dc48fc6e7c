// Soft breaks in stored bytes: 0x0A bytes that follow no 0x0D, which cut a
// long line into rows for the editor and are no character of the text. How
// every reading takes them, how fixes leave them, and putting them in and
// taking them out again.
#include "workbench/pane/stored_form.h"

#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace molvek {
namespace {

using namespace std::literals;

// ---- reading

struct ReadCase {
  const char* name;
  std::string bytes;
  bool after_cr;
  Text text;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SoftBreakReading : public testing::TestWithParam<ReadCase> {};

TEST_P(SoftBreakReading, CountsAndDecodesNothingForASoftBreak) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(FromStored(c.bytes, c.after_cr), c.text);
  const StoredCounts counts = CountStored(c.bytes, c.after_cr);
  EXPECT_EQ(counts.units, static_cast<std::int64_t>(c.text.size()));
  EXPECT_EQ(counts.crs, CountCR(c.text));
  std::vector<char16_t> out(c.text.size() + 1);
  const StoredPlace all =
      DecodeStoredUnits(c.bytes, static_cast<std::int64_t>(c.text.size()), out.data(), c.after_cr);
  EXPECT_EQ(TextView(out.data(), static_cast<std::size_t>(all.units)), c.text);
}

// A block of 32 single bytes, so that the soft breaks fall inside and at the
// edges of the blocks the readers take whole.
const std::string k31 = "0123456789012345678901234567890";

INSTANTIATE_TEST_SUITE_P(
    Bytes, SoftBreakReading,
    testing::Values(ReadCase{"between_letters", "ab\ncd", false, u"abcd"},
                    ReadCase{"line_break_is_no_soft_break", "a\r\nb", false, u"a\r\nb"},
                    ReadCase{"lf_after_a_cr_before_the_bytes", "\nb", true, u"\nb"},
                    ReadCase{"soft_break_at_the_start", "\nb", false, u"b"},
                    ReadCase{"after_a_lone_cr", "a\xFE\nb", false, u"a\rb"},
                    ReadCase{"before_a_lone_lf",
                             "a\n\xFF"
                             "b",
                             false, u"a\nb"},
                    ReadCase{"after_a_line_break", "a\r\n\nb", false, u"a\r\nb"},
                    ReadCase{"between_letters_of_two_bytes", "\xC3\xA9\n\xC3\xBC", false, u"\u00E9\u00FC"},
                    ReadCase{"last_byte_of_a_block", k31 + "\n" + k31, false,
                             Text(k31.begin(), k31.end()) + Text(k31.begin(), k31.end())},
                    ReadCase{"first_byte_of_a_block", k31 + "x\n" + k31, false,
                             Text(k31.begin(), k31.end()) + u"x" + Text(k31.begin(), k31.end())},
                    ReadCase{"line_break_across_blocks", k31 + "\r\n" + k31, false,
                             Text(k31.begin(), k31.end()) + u"\r\n" + Text(k31.begin(), k31.end())}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// ---- putting them in and taking them out

// A random text with long lines and short ones, with every kind of break and
// character the stored form knows.
Text RandomText(std::mt19937& rng) {
  const Text pieces[] = {u"a",      u"word ",  u"\r\n",       u"\r",     u"\n",
                         u"\u00E9", u"\u4E2D", u"\U0001F600", u"\r\r\n", u"\n\r"};
  Text text;
  const int n = static_cast<int>(rng() % 400);
  for (int i = 0; i < n; ++i) {
    const std::size_t k = rng() % 40;
    // Mostly letters, so that lines get long.
    text += k < 10 ? pieces[k] : k < 30 ? u"abcdefg"s : u"\u00E9t\u00E9 "s;
  }
  return text;
}

bool IsBreakByte(char b) { return b == '\r' || b == '\n' || b == '\xFE' || b == '\xFF'; }

TEST(SoftBreaks, PutInAndTakenOutKeepTheText) {
  std::mt19937 rng(17);
  for (int round = 0; round < 2000; ++round) {
    const Text text = RandomText(rng);
    const std::string stored = ToStored(text);
    const SoftRows rows{20 + rng() % 60, 4 + rng() % 12};
    std::vector<std::int64_t> offsets;
    const std::string with = WithSoftBreaks(stored, rows, &offsets);
    ASSERT_EQ(FromStored(with), text) << "round " << round;
    const StoredCounts counts = CountStored(with);
    ASSERT_EQ(counts.units, static_cast<std::int64_t>(text.size())) << "round " << round;
    ASSERT_EQ(counts.crs, CountCR(text)) << "round " << round;
    ASSERT_EQ(with.size(), stored.size() + offsets.size()) << "round " << round;
    // The offsets given are the soft breaks, each between two characters
    // that are no break of any kind.
    std::vector<std::int64_t> found;
    for (std::size_t i = 0; i < with.size(); ++i)
      if (with[i] == '\n' && (i == 0 || with[i - 1] != '\r')) found.push_back(static_cast<std::int64_t>(i));
    ASSERT_EQ(found, offsets) << "round " << round;
    for (const std::int64_t at : offsets) {
      const auto i = static_cast<std::size_t>(at);
      ASSERT_TRUE(i > 0 && i + 1 < with.size()) << "round " << round;
      ASSERT_FALSE(IsBreakByte(with[i - 1]) || IsBreakByte(with[i + 1])) << "round " << round << " at " << i;
      ASSERT_NE(static_cast<unsigned char>(with[i + 1]) & 0xC0, 0x80) << "round " << round << " at " << i;
    }
    // No row stays longer than the threshold when rows are much shorter.
    if (rows.row * 3 / 2 + 4 < rows.threshold) {
      ASSERT_FALSE(HasRowLongerThan(with, rows.threshold)) << round;
    }
    ASSERT_EQ(offsets.empty(), !HasRowLongerThan(stored, rows.threshold)) << "round " << round;
    // In rows already: nothing more to do, and nothing to fix.
    ASSERT_EQ(WithSoftBreaks(with, rows), with) << "round " << round;
    const std::vector<std::size_t> soft(offsets.begin(), offsets.end());
    ASSERT_TRUE(StoredFixes(with, 0, with.size(), soft).empty()) << "round " << round;
    std::string back = with;
    TakeOutSoftBreaks(back);
    ASSERT_EQ(back, stored) << "round " << round;
  }
}

TEST(SoftBreaks, RowsOfTheSizeAsked) {
  const std::string line(10000, 'x');
  std::vector<std::int64_t> offsets;
  const std::string with = WithSoftBreaks(line + "\r\nshort\r\n" + line, {1000, 300}, &offsets);
  // 300, 600, ... 9600 in each long line (the last row keeps at least half a
  // row), each soft break one byte further on.
  ASSERT_EQ(offsets.size(), 2 * 32u);
  EXPECT_EQ(offsets[0], 300);
  EXPECT_EQ(offsets[1], 601);
  EXPECT_EQ(offsets[31], 32 * 300 + 31);
  EXPECT_EQ(with.substr(static_cast<std::size_t>(offsets[31]) + 1, 402), std::string(400, 'x') + "\r\n");
  EXPECT_EQ(WithSoftBreaks("short\r\nlines\r\n", {4, 2}), "sh\nor\nt\r\nli\nne\ns\r\n");
  EXPECT_EQ(WithSoftBreaks("for\r\nfive!", {4, 2}), "for\r\nfi\nve!");
}

// A cut never goes between the bytes of a character, nor beside a break.
TEST(SoftBreaks, CutsMoveOnToWhereTheyFit) {
  EXPECT_EQ(WithSoftBreaks("a\xC3\xA9\xC3\xA9\xC3\xA9", {4, 2}), "a\xC3\xA9\n\xC3\xA9\n\xC3\xA9");
  EXPECT_EQ(WithSoftBreaks("ab\xFE\xFFxyzuvw", {4, 2}), "ab\xFE\xFFx\nyz\nuvw");
}

TEST(SoftBreaks, LongRowsAreFound) {
  EXPECT_FALSE(HasRowLongerThan("", 3));
  EXPECT_FALSE(HasRowLongerThan("abc", 3));
  EXPECT_TRUE(HasRowLongerThan("abcd", 3));
  EXPECT_FALSE(HasRowLongerThan("ab\r\ncd", 3));
  EXPECT_TRUE(HasRowLongerThan("ab\r\ncd\r\nabcd\r\nx", 3));
  EXPECT_FALSE(HasRowLongerThan("abc\ndef\nghi", 3));  // rows already
  EXPECT_TRUE(
      HasRowLongerThan("a\xFE\xFF"
                       "b",
                       3));  // lone CR and LF are in the row
}

// ---- pieces and places

// Stored bytes cut at any character boundary read as the whole does, when
// the second part knows whether a CR comes before it.
TEST(SoftBreaks, BytesCutAnywhereReadAsTheWhole) {
  std::mt19937 rng(29);
  for (int round = 0; round < 300; ++round) {
    const Text text = RandomText(rng);
    const std::string with = WithSoftBreaks(ToStored(text), {30, 8});
    for (std::size_t cut = 0; cut <= with.size(); ++cut) {
      if (cut < with.size() && (static_cast<unsigned char>(with[cut]) & 0xC0) == 0x80) continue;
      const std::string_view head = std::string_view(with).substr(0, cut);
      const std::string_view tail = std::string_view(with).substr(cut);
      const bool after_cr = cut > 0 && with[cut - 1] == '\r';
      ASSERT_EQ(FromStored(head) + FromStored(tail, after_cr), text) << "round " << round << " cut " << cut;
      ASSERT_EQ(CountStored(head).units + CountStored(tail, after_cr).units,
                static_cast<std::int64_t>(text.size()))
          << "round " << round << " cut " << cut;
    }
  }
}

// The place after a count of units stops before a soft break, never after
// one; pieces read from anywhere, a soft break at their start too, hold the
// text's units.
TEST(SoftBreaks, PlacesAndPiecesSkipThem) {
  std::mt19937 rng(31);
  for (int round = 0; round < 300; ++round) {
    const Text text = RandomText(rng);
    const std::string with = WithSoftBreaks(ToStored(text), {30, 8});
    const auto units = static_cast<std::int64_t>(text.size());
    for (std::int64_t u = 0; u <= units; ++u) {
      const StoredPlace place = StoredPlaceOfUnits(with, u);
      ASSERT_EQ(CountStored(std::string_view(with).substr(0, place.offset)).units, place.units) << round;
      const bool inside_pair = u > 0 && u < units && text[u - 1] >= 0xD800 && text[u - 1] <= 0xDBFF;
      ASSERT_EQ(place.units, inside_pair ? u - 1 : u) << "round " << round;
      if (place.offset > 0) {
        const bool after_soft =
            with[place.offset - 1] == '\n' && (place.offset < 2 || with[place.offset - 2] != '\r');
        ASSERT_FALSE(after_soft) << "round " << round << " units " << u;
      }
    }
    // Pieces: from a place right at each soft break, and from a random one.
    for (std::size_t i = 0; i < with.size(); ++i) {
      if (with[i] != '\n' || (i > 0 && with[i - 1] == '\r') || rng() % 3 != 0) continue;
      const StoredPlace at{i, CountStored(std::string_view(with).substr(0, i)).units};
      StoredPieces pieces(with, units, at);
      const std::int64_t to = std::min(units, at.units + static_cast<std::int64_t>(rng() % 50));
      const TextPiece piece = pieces.Read(at.units, to);
      ASSERT_EQ(piece.start, at.units) << "round " << round;
      ASSERT_EQ(piece.units, TextView(text).substr(static_cast<std::size_t>(at.units), piece.units.size()))
          << "round " << round;
      ASSERT_GE(piece.start + static_cast<std::int64_t>(piece.units.size()), to) << "round " << round;
    }
  }
}

// ---- fixes beside a soft break

struct FixCase {
  const char* name;
  std::string bytes;
  std::vector<std::size_t> soft;
  std::string fixed;
};
void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

class SoftBreakFixes : public testing::TestWithParam<FixCase> {};

TEST_P(SoftBreakFixes, LeaveSoftBreaksAndTheirNeighbours) {
  const FixCase& c = GetParam();
  std::string bytes = c.bytes;
  for (const StoredFix& fix : StoredFixes(bytes, 0, bytes.size(), c.soft)) bytes[fix.offset] = fix.byte;
  EXPECT_EQ(bytes, c.fixed);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SoftBreakFixes,
                         testing::Values(
                             // A lone CR before a soft break stays lone; a lone LF after one too.
                             FixCase{"lone_cr_before", "a\xFE\nb", {2}, "a\xFE\nb"},
                             FixCase{"lone_lf_after",
                                     "a\n\xFF"
                                     "b",
                                     {1},
                                     "a\n\xFF"
                                     "b"},
                             FixCase{"lone_cr_then_soft_then_lone_lf",
                                     "a\xFE\n\xFF"
                                     "b",
                                     {2},
                                     "a\xFE\n\xFF"
                                     "b"},
                             // An LF that no soft break is: put beside its CR again, it is a line break.
                             FixCase{"lf_back_beside_its_cr", "a\xFE\nb", {}, "a\r\nb"},
                             // Typing between the CR and the LF of a line break cuts it in two.
                             FixCase{"line_break_cut",
                                     "a\rx\nb",
                                     {},
                                     "a\xFEx\xFF"
                                     "b"},
                             FixCase{"line_break_cut_beside_rows",
                                     "ab\ncd\rx\nef\ngh",
                                     {2, 10},
                                     "ab\ncd\xFEx\xFF"
                                     "ef\ngh"},
                             // Enter at the end of a row: a line break before the soft break.
                             FixCase{"line_break_before", "ab\r\n\ncd", {4}, "ab\r\n\ncd"},
                             // Inside a block of 32, where the check goes without a branch per byte.
                             FixCase{"inside_a_block", k31 + "\xFE\n" + k31, {32}, k31 + "\xFE\n" + k31}),
                         [](const testing::TestParamInfo<FixCase>& info) { return info.param.name; });

}  // namespace
}  // namespace molvek
