// The system's code page on Linux: UTF-8, and Windows-1252 for bytes that
// aren't UTF-8.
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
}

TEST(Codec, WritesUtf8) {
  EXPECT_EQ(EncodeText(u"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // A lone surrogate can't be written in UTF-8: it becomes U+FFFD.
  EXPECT_EQ(EncodeText(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(EncodeText(std::u16string(1, char16_t(0xDC00)) + std::u16string(1, char16_t(0xD800))),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Codec, RoundTripsLongMixedText) {
  std::u16string text;
  for (int i = 0; i < 5000; ++i) text += u"line \u00E0\u4E2D\U0001F600 ascii run of some length\r\n";
  EXPECT_EQ(DecodeText(EncodeText(text)), text);
}

TEST(Codec, DetectsUtf8OrWindows1252) {
  EXPECT_EQ(DetectEncoding("caf\xE9"), Encoding::kWindows1252);
  EXPECT_EQ(DetectEncoding("caf\xC3\xA9"), Encoding::kUtf8);
}

TEST(Codec, ReadsTheAnsiCodePageAsWindows1252) {
  EXPECT_EQ(DecodeAs("caf\xE9 \x80", Encoding::kAnsiCodePage), u"caf\u00E9 \u20AC");
  EXPECT_EQ(CharacterBoundaryBefore("\xE9\xE9\xE9", 0, 2, Encoding::kAnsiCodePage), 2u);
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
    DecodeAs(bytes.substr(0, cut), encoding, part);
    whole += part;
    DecodeAs(bytes.substr(cut), encoding, part);
    whole += part;
    EXPECT_EQ(whole, DecodeText(bytes));
    EXPECT_EQ(DecodeAs(bytes.substr(cut), encoding), part);
  }
  EXPECT_EQ(DetectEncoding(utf8), Encoding::kUtf8);
  EXPECT_EQ(DetectEncoding(cp1252), Encoding::kWindows1252);
  std::u16string part;
  DecodeAs("\xC3\xA9", Encoding::kWindows1252, part);
  EXPECT_EQ(part, u"\u00C3\u00A9");
}

}  // namespace
}  // namespace molvek
