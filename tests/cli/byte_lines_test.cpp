// The byte forms of the operations (the rows' on_utf8) give, byte for byte,
// the UTF-8 of what the rows' functions give on the decoded text: on random
// texts of every kind of character, on texts long enough to cross the
// blocks and slices they work in, and through molvek-text on sources that
// are not valid UTF-8, which take the decoded path.
#include "workbench/text/byte_lines.h"
#include "platform/codec.h"
#include "tests/cli/cli_support.h"
#include "tests/test_locale.h"
#include "workbench/ops/operations.h"
#include "workbench/text/letter_case.h"
#include "workbench/text/lines.h"
#include "workbench/text/utf8_search.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace molvek {
namespace {

using cli::testing::RunCli;

// Pieces a random text is made of: ASCII, Latin-1, other BMP letters (some
// whose lower case is shorter or longer in UTF-8: U+0130, U+212A, U+1E9E),
// letters beyond U+FFFF (one with a lower case), blanks, lone CR and LF,
// line breaks, and words the operations look for.
const std::vector<Text> kPieces = {
    u"a",      u"K",      u"\u212A",     u"\u00E9",     u"\u00C9", u"\u0130", u"\u0131",       u"\u03A3",
    u"\u1E9E", u"\u4E2D", u"\U0001F600", u"\U00010400", u" ",      u"\r",     u"\n",           u"\r\n",
    u"\r\n",   u"\r\n",   u"\r\n\r\n",   u"separators", u"kappa",  u"KAPPA",  u"\r\U0001F600", u"\r\u00E9",
};

Text RandomText(std::mt19937& rng, std::size_t max_pieces) {
  Text text;
  const std::size_t count = rng() % (max_pieces + 1);
  for (std::size_t i = 0; i < count; ++i) text += kPieces[rng() % kPieces.size()];
  return text;
}

// The answers and second texts the rows are given.
const std::vector<Text> kAnswers = {u"kappa",      u"K",  u"\u00E9", u"i",
                                    u"\U00010428", u"\r", u"\n",     u"x\u00E9\U0001F600"};

// What the row's function gives for `text` and `other`.
Text DecodedText(const ops::Operation& row, const Text& text, const Text& other) {
  if (const auto* op = ops::FunctionAs<ops::WholeText>(row)) return (*op)(text);
  if (const auto* op = ops::FunctionAs<ops::TwoTexts>(row)) return (*op)(text, other);
  if (const auto* op = ops::FunctionAs<ops::InPlace>(row)) {
    Text mapped = text;
    (*op)(mapped);
    return mapped;
  }
  ADD_FAILURE() << row.control << ": a byte form for a shape this test does not know";
  return {};
}

// The same in UTF-8, as the byte form must write it.
std::string DecodedResult(const ops::Operation& row, const Text& text, const Text& other) {
  return EncodeUtf8(DecodedText(row, text, other));
}

// What the byte form writes, or nothing when it refuses (having written nothing).
std::optional<std::string> ByteResult(const ops::Operation& row, std::string_view text, std::string_view other) {
  std::string written;
  bool ran = false;
  {
    ByteOutput out([&](std::string_view piece) { written += piece; });
    ran = row.on_utf8(text, other, out);
  }
  if (ran) return written;
  EXPECT_EQ(written, "") << row.control << ": refused after writing";
  return std::nullopt;
}

std::vector<const ops::Operation*> RowsWithByteForms() {
  std::vector<const ops::Operation*> rows;
  for (std::span<const ops::Operation> table : ops::kAllTables) {
    for (const ops::Operation& row : table) {
      if (row.on_utf8 != nullptr) rows.push_back(&row);
    }
  }
  return rows;
}

class ByteForms : public ::testing::Test {
 protected:
  void SetUp() override { UseCaseTestLocale(); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }

  // Every row on `text`, with every answer (or a random second text).
  static void ExpectSameOn(const Text& text, std::mt19937& rng) {
    const std::string bytes = EncodeUtf8(text);
    for (const ops::Operation* row : RowsWithByteForms()) {
      std::vector<Text> others = {Text()};
      if (row->input == ops::Input::kAnswer) others = kAnswers;
      if (row->input == ops::Input::kSecondText) others = {RandomText(rng, 12), Text(), text};
      for (const Text& other : others) {
        if (NeedsAstralCase(text + other)) continue;
        const std::optional<std::string> result = ByteResult(*row, bytes, EncodeUtf8(other));
        if (!result) {
          // The one refusal: a key with a CR or LF, which could match across lines.
          ASSERT_NE(other.find_first_of(u"\r\n"), Text::npos) << row->control << " refused";
          continue;
        }
        ASSERT_EQ(*result, DecodedResult(*row, text, other))
            << row->control << " on \"" << bytes << "\" with \"" << EncodeUtf8(other) << "\"";
      }
    }
  }
};

TEST_F(ByteForms, EveryRowHasOneForItsSubcommand) {
  // The byte forms are molvek-text's: a row with one has a subcommand.
  for (const ops::Operation* row : RowsWithByteForms()) EXPECT_FALSE(row->subcommand.name.empty()) << row->control;
  EXPECT_GE(RowsWithByteForms().size(), 12u);
}

// Small texts that once told the paths apart, and the edges of the line model.
TEST_F(ByteForms, GiveTheDecodedResultsOnEdges) {
  std::mt19937 rng(7);
  for (const Text& text :
       std::vector<Text>{u"", u"\r", u"\n", u"\r\n", u"a\r", u"a\rb", u"a\rbc", u"a\r\u00E9", u"a\r\U0001F600",
                         u"\r\r\n", u"a\r\n\r\n\r\nb", u"\r\U0001F600\r\U0001F600b",
                         u"x\r\U0001F600y\r\U0001F600z\r\U0001F600", u"a\r\n\r", u"\r\n\r\nx",
                         u"\u0130stanbul\r\nKAPPA\u212A\r\n", u"separatorseparators"}) {
    ExpectSameOn(text, rng);
  }
}

TEST_F(ByteForms, GiveTheDecodedResultsOnRandomTexts) {
  std::mt19937 rng(2026);
  for (int round = 0; round < 400; ++round) ExpectSameOn(RandomText(rng, 30), rng);
}

// Long enough for several blocks of the key search and slices of the case
// mapping, whose cuts then fall beside characters of every length.
TEST_F(ByteForms, GiveTheDecodedResultsAcrossBlocks) {
  std::mt19937 rng(11);
  for (int round = 0; round < 3; ++round) ExpectSameOn(RandomText(rng, 60000), rng);
}

// Whether a text holds a key at all, as find asks it first: the answer of
// searching the decoded text, lowered or not, for keys that fall across the
// blocks the text is lowered in, and for a key that makes a plain filter
// compare at every byte.
TEST_F(ByteForms, TellWhetherATextHoldsAKeyAsTheDecodedTextDoes) {
  std::mt19937 rng(17);
  const auto expect_same = [](const Text& text, const Text& key) {
    if (NeedsAstralCase(text + key)) return;
    const std::string bytes = EncodeUtf8(text);
    EXPECT_EQ(Utf8Holds(bytes, EncodeUtf8(key), true), ToLower(text).find(ToLower(key)) != Text::npos)
        << EncodeUtf8(key);
    EXPECT_EQ(Utf8Holds(bytes, EncodeUtf8(key), false), text.find(key) != Text::npos) << EncodeUtf8(key);
  };
  for (int round = 0; round < 300; ++round) {
    const Text text = RandomText(rng, 30);
    for (const Text& key : kAnswers) expect_same(text, key);
    expect_same(text, RandomText(rng, 3) + u"a");
  }
  // A key on each side of every place near the first block's end (64 KB).
  const Text filler(65536 - 40, u'x');
  for (std::size_t shift = 0; shift < 48; ++shift) {
    for (const Text& key : {Text(u"\u00C9COLE"), Text(u"\U00010400\u212A"), Text(u"\u0130I")}) {
      expect_same(filler + Text(shift, u'\u00E9') + key + u"\r\n", ToLower(key));
      expect_same(filler + Text(shift, u'y') + key, key);
    }
  }
  expect_same(Text(200000, u'a'), Text(300, u'a') + u"b");
  expect_same(Text(200000, u'a') + u"b", Text(300, u'a') + u"b");
}

TEST(Utf8LineWalker, GivesTheLinesOfTheLineModel) {
  std::mt19937 rng(5);
  for (int round = 0; round < 500; ++round) {
    const Text text = RandomText(rng, 20);
    const std::string bytes = EncodeUtf8(text);
    LineWalker expected(text);
    Utf8LineWalker walker(bytes);
    EXPECT_EQ(walker.Count(), expected.Count()) << bytes;
    std::string_view line, with_break;
    for (TextView want; expected.Next(want);) {
      ASSERT_TRUE(walker.Next(line, with_break)) << bytes;
      EXPECT_EQ(line, EncodeUtf8(want)) << bytes;
      EXPECT_TRUE(with_break == line || with_break == std::string(line) + "\r\n") << bytes;
      EXPECT_EQ(walker.Remaining(), expected.Remaining()) << bytes;
    }
    EXPECT_FALSE(walker.Next(line, with_break)) << bytes;
  }
}

TEST(ByteOutput, WritesWhatItWasGivenInOrder) {
  const std::string source(100000, 's');
  std::string written;
  int writes = 0;
  {
    ByteOutput out([&](std::string_view piece) {
      written += piece;
      ++writes;
    });
    for (std::size_t at = 0; at < source.size(); at += 1000)
      out.AppendSource(std::string_view(source).substr(at, 1000));
    out.Append("-");
    out.AppendSource(std::string_view(source).substr(0, 10));
    out.Append(std::string(300000, 'b'));
  }
  EXPECT_EQ(written, source + "-" + source.substr(0, 10) + std::string(300000, 'b'));
  EXPECT_LE(writes, 4);  // the joined run, the buffer, the long piece
}

// Sources that are not valid UTF-8 (read as Windows-1252): molvek-text
// gives what the decoded path gives. (A second text of such bytes for
// interleave: lines_test.cpp.)
TEST(ByteFormsThroughTheProgram, TakeTheDecodedPathForOtherBytes) {
  const std::string source = "caf\xE9\r\nKAPPA\r\n\r\n\r\nkappa x\r\nkappa x\r\nseparators\xFF\r\n\r\x80";
  for (const ops::Operation* row : RowsWithByteForms()) {
    if (row->input == ops::Input::kSecondText) continue;
    std::vector<std::string> args = {std::string(row->subcommand.name)};
    Text other;
    if (row->input == ops::Input::kAnswer) {
      args.push_back("KAPPA");
      other = u"KAPPA";
    }
    const auto result = RunCli(args, source);
    EXPECT_EQ(result.status, 0) << row->control << result.err;
    EXPECT_EQ(result.out, EncodeText(DecodedText(*row, DecodeText(source), other))) << row->control;
  }
}

}  // namespace
}  // namespace molvek
