// The checkpoints of a text made while its bytes are read once: every
// conversion of an index made so is the plain count from the start, and
// its checkpoints are the ones the index cuts by itself.
#include "workbench/pane/position_index.h"

#include "workbench/pane/stored_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace molvek {
namespace {

// Stored bytes held in a string, for the index to read.
class StringSource final : public StoredSource {
 public:
  explicit StringSource(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] std::int64_t Length() const override { return static_cast<std::int64_t>(bytes_.size()); }
  [[nodiscard]] unsigned char ByteAt(std::int64_t position) const override {
    return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(position)]);
  }
  [[nodiscard]] StoredCounts Count(std::int64_t from, std::int64_t to) const override {
    return CountStored(Range(from, to), AfterCr(from));
  }
  [[nodiscard]] StoredPlace PlaceOfUnits(std::int64_t from, std::int64_t to, std::int64_t units) const override {
    return StoredPlaceOfUnits(Range(from, to), units, AfterCr(from));
  }

 private:
  [[nodiscard]] std::string_view Range(std::int64_t from, std::int64_t to) const {
    return bytes_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  }
  [[nodiscard]] bool AfterCr(std::int64_t position) const { return position > 0 && ByteAt(position - 1) == 0x0D; }

  std::string_view bytes_;
};

// A random text of short and long lines: ASCII, accents, CJK, surrogate
// pairs, CR LF breaks (some in runs), lone CRs and LFs; stored with soft
// breaks in every row longer than 24 bytes.
std::string RandomStored(std::mt19937& rng, std::size_t units) {
  const Text pieces[] = {u"a",  u"xyz", u"\u00E9", u"\u4E2D",       u"\U0001F600", u"\r\n",
                         u"\r", u"\n",  u"\n\r",   u"\r\n\r\n\r\n", u"\r\r\n\n",   u"long line of words "};
  Text text;
  while (text.size() < units) text += pieces[rng() % std::size(pieces)];
  return WithSoftBreaks(ToStored(text), SoftRows{24, 8});
}

// The bytes fed in random pieces, each cut before a byte that starts a
// character (a piece may start with the LF of a CR LF).
PositionIndex BuiltIndex(std::string_view bytes, std::int64_t block, std::mt19937& rng, StoredCounts& counts) {
  PositionIndexBuilder builder(block);
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t to = StoredPieceEnd(bytes, from, 1 + rng() % 40);
    const StoredCounts piece = builder.Add(bytes.substr(from, to - from));
    counts.units += piece.units;
    counts.crs += piece.crs;
    from = to;
  }
  return builder.Take();
}

bool StartsCharacter(std::string_view bytes, std::size_t p) {
  return p >= bytes.size() || (static_cast<unsigned char>(bytes[p]) & 0xC0) != 0x80;
}

struct BuildCase {
  const char* name;
  std::int64_t block;
  std::size_t units;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuiltIndexTable : public testing::TestWithParam<BuildCase> {};

TEST_P(BuiltIndexTable, EveryAnswerIsThePlainCount) {
  const BuildCase& c = GetParam();
  std::mt19937 rng(static_cast<unsigned>(c.block * 31 + c.units));
  for (int round = 0; round < 6; ++round) {
    const std::string bytes = RandomStored(rng, c.units);
    const StringSource source(bytes);
    StoredCounts counts;
    PositionIndex index = BuiltIndex(bytes, c.block, rng, counts);
    const StoredCounts whole = CountStored(bytes);
    ASSERT_EQ(counts.units, whole.units);
    ASSERT_EQ(counts.crs, whole.crs);
    ASSERT_FALSE(index.Checkpoints().empty());
    // Made with the text: the last checkpoint is within a few blocks of its end.
    EXPECT_GT(index.Checkpoints().back().position, source.Length() - 4 * c.block - 16);

    std::vector<std::int64_t> positions;
    for (std::size_t p = 0; p <= bytes.size(); ++p)
      if (StartsCharacter(bytes, p)) positions.push_back(static_cast<std::int64_t>(p));
    std::vector<std::int64_t> units(static_cast<std::size_t>(whole.units) + 1);
    for (std::size_t u = 0; u < units.size(); ++u) units[u] = static_cast<std::int64_t>(u);
    std::shuffle(positions.begin(), positions.end(), rng);
    std::shuffle(units.begin(), units.end(), rng);
    for (const std::int64_t p : positions) {
      const std::int64_t expected =
          CountStored(std::string_view(bytes).substr(0, static_cast<std::size_t>(p))).units;
      ASSERT_EQ(index.UnitsBefore(source, p), expected) << "units before byte " << p << ", round " << round;
    }
    for (const std::int64_t u : units) {
      const auto expected = static_cast<std::int64_t>(StoredPlaceOfUnits(bytes, u).offset);
      ASSERT_EQ(index.PositionOfUnits(source, u), expected) << "place of unit " << u << ", round " << round;
    }
  }
}

// The index cuts the same checkpoints by itself when asked for the end of
// the text: each at a character's start, after neither 0x0D nor 0x0A, with
// the units before it.
TEST_P(BuiltIndexTable, CheckpointsAreTheOnesTheIndexCuts) {
  const BuildCase& c = GetParam();
  std::mt19937 rng(static_cast<unsigned>(c.block * 7 + c.units));
  for (int round = 0; round < 6; ++round) {
    const std::string bytes = RandomStored(rng, c.units);
    const StringSource source(bytes);
    StoredCounts counts;
    const PositionIndex built = BuiltIndex(bytes, c.block, rng, counts);
    PositionIndex cut(c.block);
    (void)cut.UnitsBefore(source, source.Length());
    const auto& mine = built.Checkpoints();
    const auto& theirs = cut.Checkpoints();
    ASSERT_GE(mine.size(), theirs.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
      const PositionIndex::Checkpoint k = mine[i];
      const auto p = static_cast<std::size_t>(k.position);
      ASSERT_TRUE(p > 0 && p < bytes.size() && StartsCharacter(bytes, p)) << "checkpoint " << i;
      ASSERT_NE(bytes[p - 1], '\r') << "checkpoint " << i;
      ASSERT_NE(bytes[p - 1], '\n') << "checkpoint " << i;
      ASSERT_EQ(k.units, CountStored(std::string_view(bytes).substr(0, p)).units) << "checkpoint " << i;
      if (i < theirs.size()) {
        ASSERT_EQ(k.position, theirs[i].position) << "checkpoint " << i;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BuiltIndexTable,
                         testing::Values(BuildCase{"one_byte_blocks", 1, 300}, BuildCase{"blocks_of_5", 5, 600},
                                         BuildCase{"blocks_of_16", 16, 2000}, BuildCase{"blocks_of_64", 64, 6000}),
                         [](const testing::TestParamInfo<BuildCase>& info) {
                           return std::string(info.param.name);
                         });

// Pieces that end in the middle of a run of line breaks, or right after a
// CR whose LF starts the next piece: the next checkpoint waits for a byte
// that may take one.
TEST(PositionIndexBuilder, ACutWaitsPastLineBreaksAcrossPieces) {
  const std::string bytes = "abcd\r\n\r\n\r\nefgh\xFE\xFFijkl";
  PositionIndexBuilder builder(3);
  std::int64_t units = 0;
  for (const std::string_view piece : {std::string_view(bytes).substr(0, 5), std::string_view(bytes).substr(5, 3),
                                       std::string_view(bytes).substr(8)})
    units += builder.Add(piece).units;
  EXPECT_EQ(units, CountStored(bytes).units);
  const PositionIndex index = builder.Take();
  std::vector<std::int64_t> at;
  for (const PositionIndex::Checkpoint& k : index.Checkpoints()) at.push_back(k.position);
  // 3; then 6 to 10 ('e') each follow a 0x0D or a 0x0A, so 11; 14 (0xFE);
  // 17 (after 0xFF, a lone LF); none at 20, the end.
  EXPECT_EQ(at, (std::vector<std::int64_t>{3, 11, 14, 17}));
  EXPECT_EQ(index.Checkpoints()[1].units, 11);
}

// No checkpoint at the very end of the text: a block ends there.
TEST(PositionIndexBuilder, NoCheckpointAtTheEnd) {
  PositionIndexBuilder builder(4);
  (void)builder.Add("abcd");
  (void)builder.Add("efgh");
  const PositionIndex index = builder.Take();
  ASSERT_EQ(index.Checkpoints().size(), 1U);
  EXPECT_EQ(index.Checkpoints()[0].position, 4);
}

// A question asked again walks from the last answers, which stay exact
// about the two sides of a soft break (the same units, two positions) and
// are forgotten with an edit.
TEST(PositionIndex, RecentAnswersKeepTheFirstPositionOfAUnit) {
  const std::string bytes = "ab\ncd\nef\xF0\x9F\x98\x80g";  // soft breaks at 2 and 5, then U+1F600
  const StringSource source(bytes);
  PositionIndex index(1);
  EXPECT_EQ(index.UnitsBefore(source, 3), 2);
  EXPECT_EQ(index.PositionOfUnits(source, 2), 2);  // before the soft break, not after it
  EXPECT_EQ(index.UnitsBefore(source, 6), 4);
  EXPECT_EQ(index.PositionOfUnits(source, 4), 5);
  EXPECT_EQ(index.PositionOfUnits(source, 7), 8);  // inside the pair: its start
  EXPECT_EQ(index.PositionOfUnits(source, 8), 12);
  EXPECT_EQ(index.PositionOfUnits(source, 7), 8);
  EXPECT_EQ(index.UnitsBefore(source, 12), 8);
  // "xy" goes in at 0: every answer moves by two.
  const std::string edited = "xy" + bytes;
  const StringSource after(edited);
  index.NoteInserted(0, 2, 2);
  EXPECT_EQ(index.UnitsBefore(after, 14), 10);
  EXPECT_EQ(index.PositionOfUnits(after, 4), 4);
  EXPECT_EQ(index.PositionOfUnits(after, 10), 14);
}

}  // namespace
}  // namespace molvek
