// The codec in pieces with a progress callback: the result of the whole at
// once, progress that never goes back and reaches the total, and nothing
// once the callback asks to stop.
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace molvek {
namespace {

// A few megabytes whose characters of 2, 3 and 4 bytes (and surrogate pairs)
// fall across the megabyte cuts.
std::string Utf8Bytes() {
  std::string bytes;
  while (bytes.size() < (std::size_t{3} << 20) + 5) bytes += "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\r\n";
  return bytes;
}

using Told = std::vector<std::pair<std::int64_t, std::int64_t>>;

void ExpectMonotonicToTheTotal(const Told& told, std::int64_t total) {
  ASSERT_GE(told.size(), 3u);
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_GE(told[i].first, told[i - 1].first);
  for (const auto& [done, whole] : told) EXPECT_EQ(whole, total);
  EXPECT_EQ(told.back().first, total);
}

class CodecInPieces : public ::testing::TestWithParam<std::string> {};

TEST_P(CodecInPieces, DecodesAsTheWholeAtOnce) {
  const std::string& bytes = GetParam();
  Told told;
  const auto text = DecodeText(bytes, [&](std::int64_t done, std::int64_t total) {
    told.emplace_back(done, total);
    return true;
  });
  ASSERT_TRUE(text);
  EXPECT_TRUE(*text == DecodeText(bytes));
  ExpectMonotonicToTheTotal(told, static_cast<std::int64_t>(bytes.size()));
}

TEST_P(CodecInPieces, EncodesAsTheWholeAtOnce) {
  const std::u16string text = DecodeText(GetParam());
  Told told;
  const auto bytes = EncodeText(text, [&](std::int64_t done, std::int64_t total) {
    told.emplace_back(done, total);
    return true;
  });
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(*bytes == EncodeText(text));
  ExpectMonotonicToTheTotal(told, static_cast<std::int64_t>(text.size()));
}

TEST_P(CodecInPieces, StopsWhenTheCallbackSaysSo) {
  const std::string& bytes = GetParam();
  int calls = 0;
  const auto stop_at_second = [&](std::int64_t, std::int64_t) { return ++calls < 2; };
  EXPECT_FALSE(DecodeText(bytes, stop_at_second));
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_FALSE(EncodeText(DecodeText(bytes), stop_at_second));
  EXPECT_EQ(calls, 2);
}

std::string Windows1252Bytes() {
  std::string bytes = Utf8Bytes();
  bytes[bytes.size() / 2] = '\xE9';  // no longer UTF-8
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Texts, CodecInPieces, ::testing::Values(Utf8Bytes(), Windows1252Bytes()));

// A lone high surrogate at a cut is written as a lone one would be written
// in the whole, not paired with what follows the cut.
TEST(CodecInPiecesEdges, ALoneSurrogateAtTheCutEncodesAsInTheWhole) {
  std::u16string text((std::size_t{1} << 20) - 1, u'x');
  text += u'\xD83D';
  text += u"\xD83D\xDE00 end";
  const auto bytes = EncodeText(text, [](std::int64_t, std::int64_t) { return true; });
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(*bytes == EncodeText(text));
}

}  // namespace
}  // namespace molvek
