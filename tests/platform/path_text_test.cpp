// Paths as bytes in QString: the escape of what isn't UTF-8, both ways, and
// the text shown for it.
#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace molvek {
namespace {

struct PathCase {
  const char* name;
  std::string bytes;
  std::u16string text;  // what PathToQString gives
  std::u16string shown;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

class PathText : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathText, EscapesWhatIsNotUtf8AndComesBackAsItWas) {
  const PathCase& c = GetParam();
  const QString text = PathToQString(c.bytes);
  EXPECT_EQ(text.toStdU16String(), c.text);
  EXPECT_EQ(PathBytes(text), c.bytes);
  EXPECT_EQ(ShownPath(text).toStdU16String(), c.shown);
  EXPECT_EQ(ShownPath(text).size(), text.size());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathText,
    ::testing::Values(
        PathCase{"ascii", "/tmp/notes.txt", u"/tmp/notes.txt", u"/tmp/notes.txt"},
        PathCase{"utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"caf\u00E9 \u20AC \U0001F600",
                 u"caf\u00E9 \u20AC \U0001F600"},
        // U+10080, whose second half is a unit of the escapes' range.
        PathCase{"pair_with_a_low_half_like_an_escape", "\xF0\x90\x82\x80", u"\U00010080", u"\U00010080"},
        PathCase{"a_bad_byte", "bad\xFFname.txt", u"bad\xDCFFname.txt", u"bad\xFFFDname.txt"},
        PathCase{"a_lone_ff", "\xFF", u"\xDCFF", u"\xFFFD"},
        PathCase{"latin1_bytes", "d\xFEir/caf\xE9", u"d\xDCFEir/caf\xDCE9", u"d\xFFFDir/caf\xFFFD"},
        // ED B2 80 would be U+DC80 itself, which UTF-8 may not hold: three
        // bytes, three escapes, never the escape of 0x80.
        PathCase{"an_encoded_surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80", u"\xFFFD\xFFFD\xFFFD"},
        PathCase{"a_sequence_cut_short", "ab\xE2\x82", u"ab\xDCE2\xDC82", u"ab\xFFFD\xFFFD"},
        PathCase{"an_overlong_slash", "\xC0\xAF", u"\xDCC0\xDCAF", u"\xFFFD\xFFFD"},
        PathCase{"a_stray_continuation_then_utf8", "\x80\xC3\xA9", u"\xDC80\u00E9", u"\xFFFD\u00E9"},
        PathCase{"empty", "", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte string of this small table, and every single byte, comes back
// byte for byte, and two different byte strings never give one text.
TEST(PathTextRoundTrip, EveryByteStringComesBack) {
  std::vector<std::string> table = {"\xC3",         "\xC3\xA9",         "\xE9",
                                    "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xEF\xBF\xBD",
                                    "\xDC\xFF\xDC", "\xED\xB3\xBF"};
  for (int byte = 0; byte < 256; ++byte) table.push_back(std::string(1, static_cast<char>(byte)));
  for (int high = 0x80; high < 0x100; high += 0x1F) {
    table.push_back(std::string{static_cast<char>(high), static_cast<char>(high), 'x'});
  }
  std::map<QString, std::string> bytes_of_text;
  for (const std::string& bytes : table) {
    const QString text = PathToQString(bytes);
    EXPECT_EQ(PathBytes(text), bytes) << ::testing::PrintToString(bytes);
    const auto [seen, is_new] = bytes_of_text.emplace(text, bytes);
    EXPECT_TRUE(is_new || seen->second == bytes) << ::testing::PrintToString(bytes);
  }
}

// A name typed as text is UTF-8; a lone surrogate that no name gives
// becomes U+FFFD rather than a byte.
TEST(PathTextFromTyping, IsUtf8) {
  EXPECT_EQ(PathBytes(Q(u"caf\u00E9\uFFFD")), "caf\xC3\xA9\xEF\xBF\xBD");
  EXPECT_EQ(PathBytes(Q(u"a\xD800"
                        u"b")),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(PathBytes(Q(u"a\xDD00")), "a\xEF\xBF\xBD");
}

#if !defined(_WIN32)
TEST(PathTextNative, IsTheBytesOnPosix) {
  EXPECT_EQ(NativePathOf(Q(u"/tmp/bad\xDCFFname")).native(), "/tmp/bad\xFFname");
}
#endif

}  // namespace
}  // namespace molvek
