#include "platform/codec.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

TEST(Codec, ReadsUtf8) {
  EXPECT_EQ(DecodeText("a\xC3\xA9\r\n\xE2\x82\xAC"), u"a\u00E9\r\n\u20AC");
  EXPECT_EQ(DecodeText("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(DecodeText(""), u"");
}

TEST(Codec, ReadsWhatIsNotUtf8AsWindows1252) {
  // An old file from Windows: "café" and a euro sign in Windows-1252.
  EXPECT_EQ(DecodeText("caf\xE9 \x80"), u"caf\u00E9 \u20AC");
  // The unassigned bytes of Windows-1252 are kept, not lost.
  EXPECT_EQ(DecodeText("\x81\x8D\x8F\x90\x9D"), u"\u0081\u008D\u008F\u0090\u009D");
  // Overlong forms, surrogates and truncated sequences are not UTF-8.
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));
  EXPECT_FALSE(IsValidUtf8("abc\xE2\x82"));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

TEST(Codec, KeepsLineEndsAndLoneCrLfExactly) {
  const std::string bytes = "a\rb\nc\r\nd\r";
  EXPECT_EQ(DecodeText(bytes), u"a\rb\nc\r\nd\r");
  EXPECT_EQ(EncodeText(DecodeText(bytes)), bytes);
}

TEST(Codec, WritesUtf8) {
  EXPECT_EQ(EncodeText(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // A lone surrogate can't be written in UTF-8: it becomes U+FFFD.
  EXPECT_EQ(EncodeText(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(EncodeText(std::u16string(1, char16_t(0xDC00)) + std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Codec, RoundTripsLongMixedText) {
  std::u16string text;
  for (int i = 0; i < 5000; ++i) text += u"line \u00E0\u4E2D\U0001F600 ascii run of some length\r\n";
  EXPECT_EQ(DecodeText(EncodeText(text)), text);
}

// A text decoded in parts cut between characters, with the decoding chosen
// for the whole, is the text decoded whole; the one buffer is reused, so a
// shorter part must leave nothing of a longer one behind.
TEST(Codec, DecodesPartsWithTheDecodingOfTheWhole) {
  const std::string utf8 = "caf\xC3\xA9 long line\r\n\xF0\x9F\x98\x80\r\nx";
  const std::string cp1252 = "caf\xE9 long line\r\n\x80\r\nend \xC3\xA9";  // the last bytes alone would be UTF-8
  for (const std::string& bytes : {utf8, cp1252}) {
    const Encoding encoding = DetectEncoding(bytes);
    const std::size_t cut = bytes.find("\r\n") + 2;
    std::u16string part;
    std::u16string whole;
    DecodeTextAs(bytes.substr(0, cut), encoding, part);
    whole += part;
    DecodeTextAs(bytes.substr(cut), encoding, part);
    whole += part;
    EXPECT_EQ(whole, DecodeText(bytes));
    EXPECT_EQ(DecodeTextAs(bytes.substr(cut), encoding), part);
  }
  EXPECT_EQ(DetectEncoding(utf8), Encoding::Utf8);
  EXPECT_EQ(DetectEncoding(cp1252), Encoding::Windows1252);
  std::u16string part;
  DecodeTextAs("\xC3\xA9", Encoding::Windows1252, part);
  EXPECT_EQ(part, u"\u00C3\u00A9");
}

}  // namespace
}  // namespace molvek

namespace molvek {
namespace {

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

TEST(Codec, DecodedLengthCountsUtf16Units) {
  EXPECT_EQ(DecodedLength("a\xC3\xA9\xF0\x9F\x98\x80", Encoding::Utf8), 4u);
  EXPECT_EQ(DecodedLength("a\xC3\xA9", Encoding::Windows1252), 3u);
  EXPECT_EQ(DetectEncoding("caf\xE9"), Encoding::Windows1252);
  EXPECT_EQ(DetectEncoding("caf\xC3\xA9"), Encoding::Utf8);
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
