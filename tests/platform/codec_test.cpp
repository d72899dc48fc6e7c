// The parts of the codec that are the same on every system.
#include "platform/codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace molvek {
namespace {

TEST(Codec, KeepsLineEndsAndLoneCrLfExactly) {
  const std::string bytes = "a\rb\nc\r\nd\r";
  EXPECT_EQ(DecodeText(bytes), u"a\rb\nc\r\nd\r");
  EXPECT_EQ(EncodeText(DecodeText(bytes)), bytes);
  EXPECT_TRUE(RoundTripsUnchanged(bytes));
}

TEST(Codec, TellsValidUtf8) {
  // Overlong forms, surrogates and truncated sequences are not UTF-8.
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(IsValidUtf8("abc\xE2\x82"));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

TEST(Codec, CountsAByteInLongRuns) {
  // Long runs of the byte fill every counting lane past its 8-bit range.
  for (std::size_t n : {0u, 1u, 15u, 64u, 300u, 4096u, 100000u}) {
    std::string bytes(n, '\r');
    EXPECT_EQ(CountByte(bytes, '\r'), n);
    bytes += "x\ry";
    EXPECT_EQ(CountByte(bytes, '\r'), n + 1);
    EXPECT_EQ(CountByte(bytes, 'x'), 1u);
  }
}

// Random bytes of every length around the widths counted at once, from
// every start: what counting them one by one gives.
TEST(Codec, CountsAByteAsCountingOneByOneDoes) {
  std::mt19937 rng(13);
  std::string bytes(5000, '\0');
  for (char& b : bytes) b = static_cast<char>(rng() % 4 == 0 ? '\r' : rng() % 256);
  for (int round = 0; round < 2000; ++round) {
    const std::size_t from = rng() % 64;
    const std::size_t size = rng() % (bytes.size() - from);
    const std::string_view part = std::string_view(bytes).substr(from, size);
    ASSERT_EQ(CountByte(part, '\r'), static_cast<std::size_t>(std::count(part.begin(), part.end(), '\r')))
        << from << " " << size;
  }
}

TEST(Codec, DecodedLengthCountsUtf16Units) {
  EXPECT_EQ(DecodedLength("a\xC3\xA9\xF0\x9F\x98\x80", Encoding::kUtf8), 4u);
  EXPECT_EQ(DecodedLength("a\xC3\xA9", Encoding::kWindows1252), 3u);
}

TEST(Codec, DecodesAPartAsTheWholeIsDecoded) {
  EXPECT_EQ(DecodeAs("a\xC3\xA9", Encoding::kUtf8), u"a\u00E9");
  EXPECT_EQ(DecodeAs("a\xC3\xA9", Encoding::kWindows1252), u"a\u00C3\u00A9");
}

struct BoundaryCase {
  const char* name;
  std::string bytes;
  std::size_t from;
  std::size_t to;
  std::size_t cut;
};
void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class Utf8Boundaries : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(Utf8Boundaries, NeverSplitACharacter) {
  const BoundaryCase& c = GetParam();
  EXPECT_EQ(CharacterBoundaryBefore(c.bytes, c.from, c.to, Encoding::kUtf8), c.cut);
  EXPECT_EQ(CharacterBoundaryBefore(c.bytes, c.from, c.to, Encoding::kWindows1252), c.to);
}

// "a", "é" (2 bytes), "€" (3 bytes), "😀" (4 bytes), "b".
const std::string kMixed =
    "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
    "b";

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Boundaries,
                         ::testing::Values(BoundaryCase{"at_a_boundary", kMixed, 0, 3, 3},
                                           BoundaryCase{"inside_two_bytes", kMixed, 0, 2, 1},
                                           BoundaryCase{"inside_three_bytes", kMixed, 1, 5, 3},
                                           BoundaryCase{"inside_four_bytes", kMixed, 3, 8, 6},
                                           BoundaryCase{"the_end", kMixed, 6, 11, 11},
                                           BoundaryCase{"first_character_longer_than_the_piece", kMixed, 6, 7, 10},
                                           BoundaryCase{"ascii", "abcdef", 2, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sixteen-byte check of whole texts against decoding them one character
// at a time: an invalid sequence (a stray continuation, an overlong form, a
// surrogate, one cut short) at every offset of runs of ASCII and of valid
// characters, the end of the text included.
TEST(Codec, TellsValidUtf8AsDecodingDoes) {
  const std::vector<std::string> kValid = {"a", "abcdefghijklmnop", "\xC3\xA9", "\xE2\x82\xAC",
                                           "\xF0\x9F\x98\x80"};
  const std::vector<std::string> kInvalid = {"\x80",     "\xC0\xAF",         "\xED\xA0\x80",
                                             "\xE2\x82", "\xF4\x90\x80\x80", "\xFF"};
  std::mt19937 rng(8);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (std::size_t k = rng() % 12; k > 0; --k) bytes += kValid[rng() % kValid.size()];
    if (round % 2 == 0) bytes.insert(rng() % (bytes.size() + 1), kInvalid[rng() % kInvalid.size()]);
    for (std::size_t k = rng() % 3; k > 0; --k) bytes += kValid[rng() % kValid.size()];
    std::u16string decoded;
    ASSERT_EQ(IsValidUtf8(bytes), DecodeUtf8Into(bytes, decoded)) << "round " << round;
  }
}

// The same on long texts, which the check takes many bytes at a time: every
// sequence of two bytes, and of three and four with their last bytes
// picked from each class, at every offset within and across the chunks it
// takes (ASCII around it, and valid characters around it).
TEST(Codec, TellsValidUtf8OfLongTextsAsDecodingDoes) {
  const unsigned char kLast[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE0, 0xF0, 0xFF};
  std::mt19937 rng(32);
  std::u16string decoded;
  const auto check = [&](const std::string& sequence) {
    const std::size_t at = rng() % 70;
    std::string bytes(at, 'a');
    if (rng() % 2 == 0) {
      for (std::size_t k = 0; k < at / 8; ++k) bytes.replace(k * 8, 3, "\xE2\x82\xAC");
    }
    bytes += sequence;
    bytes.append(rng() % 70, rng() % 2 == 0 ? 'b' : '\r');
    ASSERT_EQ(IsValidUtf8(bytes), DecodeUtf8Into(bytes, decoded)) << testing::PrintToString(bytes);
  };
  for (int b0 = 0x80; b0 < 0x100; ++b0) {
    for (int b1 = 0; b1 < 0x100; ++b1) {
      const std::string two{static_cast<char>(b0), static_cast<char>(b1)};
      check(two);
      if (b0 < 0xE0) continue;
      for (const unsigned char b2 : kLast) {
        check(two + static_cast<char>(b2));
        if (b0 >= 0xF0) check(two + static_cast<char>(b2) + static_cast<char>(kLast[rng() % std::size(kLast)]));
      }
    }
  }
}

// The check in blocks against the check of the whole: texts of valid and
// invalid sequences cut into blocks of every size from none to a few bytes,
// so that a character is split every way across one cut or several.
TEST(Codec, TellsValidUtf8InBlocksAsInTheWhole) {
  const std::vector<std::string> kPieces = {
      "a",        "\r\n",         "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80",
      "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xFF",         "\xF4\x90\x80\x80", "\xC3"};
  std::mt19937 rng(64);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    // Mostly valid pieces, so that a late invalid one is what decides.
    for (std::size_t k = rng() % 10; k > 0; --k) bytes += kPieces[rng() % (rng() % 8 == 0 ? kPieces.size() : 5)];
    Utf8BlockCheck check;
    bool still_valid_was_right = true;
    for (std::size_t at = 0; at < bytes.size() || rng() % 4 == 0;) {
      const std::size_t size = std::min<std::size_t>(rng() % 6, bytes.size() - at);
      check.Take(std::string_view(bytes).substr(at, size));
      at += size;
      // Once it says no, no byte that follows can make it yes.
      if (!check.StillValid() && IsValidUtf8(std::string_view(bytes).substr(0, at))) still_valid_was_right = false;
      if (at == bytes.size() && rng() % 2 == 0) break;
    }
    ASSERT_EQ(check.Finish(), IsValidUtf8(bytes)) << "round " << round;
    ASSERT_TRUE(still_valid_was_right) << "round " << round;
  }
}

// The table and the sixteen-byte copies against the plain path, on random
// bytes of every value at every offset, into one buffer reused from a long
// text to a short one and back.
TEST(Codec, RecodesSlicesIntoOneBufferAsTheWholeIsRecoded) {
  std::mt19937 rng(1252);
  std::string out;
  for (int round = 0; round < 300; ++round) {
    std::string bytes(rng() % 200, 'a');
    for (char& b : bytes) {
      const unsigned pick = rng() % 4;
      b = static_cast<char>(pick == 0 ? rng() % 256 : pick == 1 ? 0x80 + rng() % 32 : 'a' + rng() % 26);
    }
    Windows1252ToUtf8Into(bytes, out);
    ASSERT_EQ(out, EncodeUtf8(DecodeWindows1252(bytes))) << "round " << round;
  }
}

// The one-pass recoding into a buffer of its stated room against the plain
// path: random bytes (runs of ASCII, of 0x80..0x9F and of every value) at
// every alignment of the output, and not one byte written past the room.
TEST(Codec, RecodesInOnePassWithinItsRoom) {
  std::mt19937 rng(1252);
  constexpr char kGuard = '\x5A';
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(rng() % 300, 'a');
    const unsigned mix = rng() % 3;  // mostly ASCII, mostly C1 bytes, any byte
    for (char& b : bytes) {
      const unsigned pick = rng() % 8;
      b = static_cast<char>(mix == 2 || pick == 0  ? rng() % 256
                            : mix == 1 && pick < 6 ? 0x80 + rng() % 32
                                                   : 'a' + rng() % 26);
    }
    const std::size_t shift = rng() % 32;
    const std::size_t room = Windows1252Utf8Room(bytes.size());
    std::string buffer(shift + room + 64, kGuard);
    const std::size_t wrote = Windows1252ToUtf8At(bytes, buffer.data() + shift);
    ASSERT_EQ(buffer.substr(shift, wrote), EncodeUtf8(DecodeWindows1252(bytes))) << "round " << round;
    ASSERT_EQ(buffer.find_first_not_of(kGuard, shift + room), std::string::npos) << "round " << round;
    ASSERT_EQ(buffer.substr(0, shift), std::string(shift, kGuard)) << "round " << round;
  }
}

// Every byte from 0x80 up, alone and in a run of two, at every place of the
// first hundred bytes of ASCII, where the blocks of thirty-two and sixteen
// bytes and the bytes one by one hand over to each other.
TEST(Codec, RecodesAHighByteWhereverItFalls) {
  std::string buffer;
  for (int b = 0x80; b <= 0xFF; ++b) {
    for (std::size_t at = 0; at < 100; ++at) {
      for (const std::size_t run : {std::size_t{1}, std::size_t{2}}) {
        std::string bytes(100, 'q');
        bytes.replace(at, run, run, static_cast<char>(b));
        buffer.assign(Windows1252Utf8Room(bytes.size()), '\0');
        const std::size_t wrote = Windows1252ToUtf8At(bytes, buffer.data());
        ASSERT_EQ(buffer.substr(0, wrote), EncodeUtf8(DecodeWindows1252(bytes))) << b << " at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace molvek

namespace molvek {
namespace {

// Recoding in one pass gives what decoding and encoding give: every byte
// value, in runs of ASCII of every length around it.
TEST(Codec, RecodesAsDecodingAndEncodingDo) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    all += std::string(static_cast<std::size_t>(b % 37), 'a');
    all += static_cast<char>(b);
  }
  EXPECT_EQ(Windows1252ToUtf8(all), EncodeUtf8(DecodeWindows1252(all)));
  EXPECT_EQ(RecodeText(all), EncodeText(DecodeText(all)));
  const std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC\r\n";
  EXPECT_EQ(RecodeText(utf8), utf8);
  EXPECT_EQ(Windows1252ToUtf8(""), "");
  EXPECT_EQ(Windows1252ToUtf8("\x80\xE9\x81"), "\xE2\x82\xAC\xC3\xA9\xC2\x81");
}

}  // namespace
}  // namespace molvek
