// The stored form of a text in the editor's bytes: the mapping both ways,
// its counts and fixes, storing in pieces, and reading back in pieces.
#include "workbench/pane/stored_form.h"

#include "platform/codec.h"
#include "workbench/text/lines.h"
#include "workbench/text/utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace molvek {
namespace {

using namespace std::literals;

// ---- the mapping both ways

struct StoredCase {
  const char* name;
  Text text;
  std::string stored;
  Text read_back;
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredFormTable : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredFormTable, MapsAndReadsBack) {
  const StoredCase& c = GetParam();
  const std::string bytes = ToStored(c.text);
  EXPECT_EQ(bytes, c.stored);
  EXPECT_EQ(StoredSize(c.text), bytes.size());
  EXPECT_EQ(FromStored(bytes), c.read_back);
  const StoredCounts counts = CountStored(bytes);
  EXPECT_EQ(counts.units, static_cast<std::int64_t>(c.text.size()));
  EXPECT_EQ(counts.crs, CountCR(c.text));
  EXPECT_TRUE(StoredFixes(bytes, 0, bytes.size()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredFormTable,
    testing::Values(StoredCase{"plain", u"abc", "abc", u"abc"},
                    StoredCase{"line_break_kept", u"a\r\nb", "a\r\nb", u"a\r\nb"},
                    StoredCase{"lone_cr_and_lf_mapped", u"a\rb\r\nc\n",
                               "a\xFE"
                               "b\r\nc\xFF",
                               u"a\rb\r\nc\n"},
                    StoredCase{"lf_cr_is_two_lone_marks", u"\n\r", "\xFF\xFE", u"\n\r"},
                    StoredCase{"cr_before_a_break", u"\r\r\n", "\xFE\r\n", u"\r\r\n"},
                    StoredCase{"lf_after_a_break", u"\r\n\n", "\r\n\xFF", u"\r\n\n"},
                    StoredCase{"two_byte_letter", u"\u00E9", "\xC3\xA9", u"\u00E9"},
                    StoredCase{"three_byte_letter", u"\u4E2D", "\xE4\xB8\xAD", u"\u4E2D"},
                    StoredCase{"astral_character", u"\U0001F600", "\xF0\x9F\x98\x80", u"\U0001F600"},
                    StoredCase{"nul_kept", Text(u"a\0b"sv), std::string("a\0b", 3), Text(u"a\0b"sv)},
                    StoredCase{"lone_high_surrogate",
                               u"a\xD800"
                               "b",
                               "a\xEF\xBF\xBD"
                               "b",
                               u"a\uFFFD"
                               "b"},
                    StoredCase{"lone_low_surrogate", u"\xDC00", "\xEF\xBF\xBD", u"\uFFFD"},
                    StoredCase{"noncharacter_ffff", u"\uFFFF", "\xEF\xBF\xBD", u"\uFFFD"},
                    StoredCase{"noncharacter_fdd0", u"\uFDD0", "\xEF\xBF\xBD", u"\uFFFD"},
                    StoredCase{"astral_noncharacter_keeps_two_units", u"\U0001FFFF", "\xEF\xBF\xBD\xEF\xBF\xBD",
                               u"\uFFFD\uFFFD"},
                    // Longer than a block, with marks at both edges of the first block.
                    StoredCase{"marks_at_block_edges", u"\n234567890123456\r\n890123456789012\r",
                               "\xFF"
                               "234567890123456\r\n890123456789012\xFE",
                               u"\n234567890123456\r\n890123456789012\r"},
                    StoredCase{"lone_marks_inside_blocks", u"0123456\r89012345\n789012345678901234",
                               "0123456\xFE"
                               "89012345\xFF"
                               "789012345678901234",
                               u"0123456\r89012345\n789012345678901234"}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// ---- storing valid UTF-8 in place

// Bytes `at` bytes into a run of 'x': the conversion works in blocks, so a
// mark is placed at and around their edges.
std::string At(std::size_t at, std::string_view mark, std::size_t after = 3) {
  return std::string(at, 'x') + std::string(mark) + std::string(after, 'y');
}

struct InPlaceCase {
  std::string name;
  std::string utf8;
  bool stored;  // false: a noncharacter, the bytes stay
};
void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

std::vector<InPlaceCase> InPlaceCases() {
  std::vector<InPlaceCase> cases = {
      {"empty", "", true},
      {"only_a_lone_lf", "\n", true},
      {"only_a_lone_cr", "\r", true},
      {"cr_lf_kept", "a\r\nb", true},
      {"lone_marks_and_a_break", "a\rb\r\nc\n", true},
      {"lf_then_cr", "a\n\rb", true},
      {"cr_cr_lf", "a\r\r\nb", true},
  };
  for (std::size_t at : {30, 31, 32, 33, 63, 64}) {
    const std::string n = std::to_string(at);
    cases.push_back({"cr_lf_at_" + n, At(at, "\r\n"), true});
    cases.push_back({"lone_cr_at_" + n, At(at, "\r"), true});
    cases.push_back({"lone_lf_at_" + n, At(at, "\n"), true});
    cases.push_back({"u_ffff_at_" + n, At(at, "\xEF\xBF\xBF"), false});
    cases.push_back({"u_1fffe_at_" + n, At(at, "\xF0\x9F\xBF\xBE"), false});
  }
  cases.push_back({"lone_cr_last_of_a_block", At(31, "\r", 0), true});
  cases.push_back({"lone_cr_at_the_very_end", At(40, "\r", 0), true});
  cases.push_back({"u_fdd0", At(10, "\xEF\xB7\x90"), false});
  cases.push_back({"u_fdef", At(10, "\xEF\xB7\xAF"), false});
  cases.push_back({"u_fffe_cut_by_the_end", At(62, "\xEF\xBF\xBE", 0), false});
  cases.push_back({"u_10ffff", At(5, "\xF4\x8F\xBF\xBF"), false});
  cases.push_back({"letters_that_are_characters",
                   At(40, "\xEF\xBF\xBD\xEF\xB7\xB0\xF4\x8F\xBF\xBD\xC3\xA9\xF0\x9F\x98\x80\r"), true});
  return cases;
}

class StoreUtf8InPlaceTable : public testing::TestWithParam<InPlaceCase> {};

// In place, the bytes become what the pane stores for their text.
TEST_P(StoreUtf8InPlaceTable, GivesTheStoredBytesOfTheText) {
  const InPlaceCase& c = GetParam();
  const std::optional<Text> text = TryDecodeUtf8(c.utf8);
  ASSERT_TRUE(text);
  std::string bytes = c.utf8;
  EXPECT_EQ(StoreUtf8InPlace(bytes), c.stored);
  EXPECT_EQ(bytes, c.stored ? ToStored(*text) : c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Bytes, StoreUtf8InPlaceTable, testing::ValuesIn(InPlaceCases()),
                         [](const testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

// Tens of megabytes go in parts, on as many threads as there are cores (up
// to eight). Of CR LF pairs alone the bytes stay as they are; at sizes one
// byte apart, some seam between two parts falls between a CR and its LF
// whatever the number of parts.
TEST(StoredForm, StoreUtf8InPlaceInPartsKeepsTheLineBreaksAtTheSeams) {
  constexpr std::size_t kPairs = std::size_t{20} << 20;
  for (std::size_t extra = 0; extra < 9; ++extra) {
    std::string utf8;
    for (std::size_t i = 0; i < kPairs + extra; ++i) utf8 += "\r\n";
    std::string bytes = utf8;
    ASSERT_TRUE(StoreUtf8InPlace(bytes));
    ASSERT_TRUE(bytes == utf8) << "pairs: " << kPairs + extra << ", first change at "
                               << std::mismatch(bytes.begin(), bytes.end(), utf8.begin()).first - bytes.begin();
  }
}

// The same of every kind of character, and a noncharacter in the last part
// leaves every part as it was.
TEST(StoredForm, StoreUtf8InPlaceInPartsGivesTheStoredBytesOfTheText) {
  const std::string_view pieces[] = {"a", "\r", "\n", "\r\n", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
  std::mt19937 rng(5);
  std::string utf8;
  while (utf8.size() < (std::size_t{40} << 20)) utf8 += pieces[rng() % 7];
  const std::optional<Text> text = TryDecodeUtf8(utf8);
  ASSERT_TRUE(text);
  std::string bytes = utf8;
  ASSERT_TRUE(StoreUtf8InPlace(bytes));
  EXPECT_TRUE(bytes == ToStored(*text));

  std::string with_noncharacter = utf8 + "\xEF\xBF\xBF";
  bytes = with_noncharacter;
  EXPECT_FALSE(StoreUtf8InPlace(bytes));
  EXPECT_TRUE(bytes == with_noncharacter);
}

// ---- pieces

// A text stored piece by piece, cut anywhere, gives the bytes of the whole,
// and every prefix of the bytes reads as the same prefix of the text.
TEST(StoredForm, PiecesJoinExactly) {
  const char16_t alphabet[] = {u'a', u'\r', u'\n', u'\u00E9', u'\u4E2D', 0xD83D, 0xDE00};
  std::mt19937 rng(11);
  for (int round = 0; round < 3000; ++round) {
    Text text;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      const std::size_t k = rng() % 6;
      if (k == 5) text += u"\U0001F600";
      else text += alphabet[k];
    }
    const std::string whole = ToStored(text);
    std::string pieces;
    const std::size_t piece = 1 + rng() % 20;
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t to = PieceEnd(text, from, piece);
      ASSERT_GT(to, from) << "round " << round;
      AppendStored(text, from, to, pieces);
      from = to;
    }
    ASSERT_EQ(pieces, whole) << "round " << round;
    ASSERT_EQ(FromStored(whole), text) << "round " << round;
    // Prefixes: a count inside a surrogate pair stops before it.
    const std::size_t units = rng() % (text.size() + 2);
    const std::size_t offset = StoredOffsetOfUnits(whole, static_cast<std::int64_t>(units));
    std::size_t expected = std::min(units, text.size());
    if (expected > 0 && expected < text.size() && IsHighSurrogate(text[expected - 1])) --expected;
    ASSERT_EQ(FromStored(std::string_view(whole).substr(0, offset)), TextView(text).substr(0, expected))
        << "round " << round;
    // Swapping how CRs and LFs are written is undone by the fixes.
    std::string swapped = whole;
    for (char& c : swapped) {
      if (rng() % 2 == 0) continue;
      if (c == '\r') c = '\xFE';
      else if (c == '\xFE') c = '\r';
      else if (c == '\n') c = '\xFF';
      else if (c == '\xFF') c = '\n';
    }
    for (const StoredFix& fix : StoredFixes(swapped, 0, swapped.size())) swapped[fix.offset] = fix.byte;
    ASSERT_EQ(swapped, whole) << "round " << round;
  }
}

// Pieces of a stored text, asked for in any order and cut anywhere (inside a
// surrogate pair too), hold the units asked for, at the right place.
TEST(StoredPieces, ReadTheUnitsAskedFor) {
  const char16_t alphabet[] = {u'a', u'\r', u'\n', u'\u00E9', u'\u4E2D', u' '};
  std::mt19937 rng(23);
  for (int round = 0; round < 1000; ++round) {
    Text text;
    const int n = static_cast<int>(rng() % 9000);
    for (int i = 0; i < n; ++i) {
      const std::size_t k = rng() % 8;
      if (k >= 6) text += u"\U0001F600";
      else text += alphabet[k];
      if (rng() % 50 == 0) text += Text(rng() % 200, u'b');  // runs of single bytes
    }
    const std::string stored = ToStored(text);
    const auto units = static_cast<std::int64_t>(text.size());
    const std::int64_t near = units == 0 ? 0 : static_cast<std::int64_t>(rng() % (text.size() + 1));
    const StoredPlace place = StoredPlaceOfUnits(stored, near);
    StoredPieces pieces(stored, units, place);
    ASSERT_EQ(pieces.Size(), units);
    std::int64_t from = near;
    for (int read = 0; read < 6; ++read) {
      // Mostly forward, overlapping a little, as a search reads; sometimes anywhere.
      if (rng() % 3 == 0) from = units == 0 ? 0 : static_cast<std::int64_t>(rng() % (text.size() + 1));
      const std::int64_t to = std::min(units, from + static_cast<std::int64_t>(rng() % 6000));
      const TextPiece piece = pieces.Read(from, to);
      ASSERT_TRUE(piece.start <= from && piece.start >= from - 1) << "round " << round;
      ASSERT_GE(piece.start + static_cast<std::int64_t>(piece.units.size()), to) << "round " << round;
      ASSERT_EQ(piece.units, TextView(text).substr(static_cast<std::size_t>(piece.start), piece.units.size()))
          << "round " << round;
      from = std::max(from, to - static_cast<std::int64_t>(rng() % 5));
    }
  }
}

}  // namespace
}  // namespace molvek
