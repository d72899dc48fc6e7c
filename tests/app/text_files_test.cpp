/*
 * Tests reading text files into the editor's text and writing them back, on real files in a
 * temporary folder. Files are put down and checked as raw bytes, so encoding and line ends are
 * seen exactly. ReadTextFile decodes and settles the line ends, and WriteTextFile encodes as
 * UTF-8, both by the LineEndRules given. WriteStoredTextFile starts from the pane's stored bytes
 * and is held to the same output as WriteTextFile. Failure and cancelling are tested as separate
 * outcomes.
 */
#include "workbench/app/text_files.h"

#include "workbench/pane/stored_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace molvek {
namespace {

// Opens without QIODevice::Text, so CR LF is not translated and the result is what the disk holds.
std::string Contents(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll().toStdString();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves only Put: the calling test
// is marked as failed but goes on.
void Put(const QString& path, const std::string& bytes) { ASSERT_TRUE(SaveFileBytes(path, bytes).ok); }

struct EncodingCase {
  const char* name;
  std::string file;
  Text appended;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class OpenEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(OpenEncodings, DecodesWithTheSystemsCodePage) {
  QTemporaryDir dir;
  Put(dir.filePath("f.txt"), GetParam().file);
  QString reason;
  EXPECT_EQ(ReadTextFile(dir.filePath("f.txt"), &reason), std::optional<Text>(GetParam().appended));
}

// In "invalid_utf8_as_1252" the byte C3 opens a two-byte UTF-8 sequence, but 28 can't continue it,
// so the file is read as Windows-1252 and gives U+00C3 and "(". The lone CR there becomes CR LF,
// while a lone LF stays inside its line. A last line without an end gets CR LF; the "utf8" case
// already has one and gets no second.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenEncodings,
    ::testing::Values(EncodingCase{"utf8", "na\xC3\xAFve caf\xC3\xA9\r\n", u"na\u00efve caf\u00e9\r\n"},
                      EncodingCase{"windows_1252_accents", "caf\xE9 \xE0 la \x80",
                                   u"caf\u00e9 \u00e0 la \u20ac\r\n"},
                      EncodingCase{"invalid_utf8_as_1252", "\xC3\x28\rx", u"\u00c3(\r\nx\r\n"},
                      EncodingCase{"lone_lf_inside_a_line", "a\nb", u"a\nb\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFiles, SavesEveryLineWithCrLfAsUtf8) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  // The old file is longer than the new text, so bytes left over from it would show up in the
  // comparison.
  Put(path, std::string(5000, 'o'));
  ASSERT_TRUE(WriteTextFile(u"caf\u00e9\r\nx", path).ok);
  EXPECT_EQ(Contents(path), "caf\xC3\xA9\r\nx\r\n");
  // An empty text has no line to close, so the file is empty and doesn't hold a lone CR LF.
  ASSERT_TRUE(WriteTextFile(u"", path).ok);
  EXPECT_EQ(Contents(path), "");
}

TEST(TextFiles, RoundTripsByteForByte) {
  QTemporaryDir dir;
  // The lone LF comes back unchanged because it is not taken as a line end, and the final CR LF
  // means that nothing is added.
  const std::string bytes = "one\r\n\r\ntwo\nwith lf \xC3\xA9\r\n";
  Put(dir.filePath("in.txt"), bytes);
  QString reason;
  const std::optional<Text> text = ReadTextFile(dir.filePath("in.txt"), &reason);
  ASSERT_TRUE(text);
  ASSERT_TRUE(WriteTextFile(*text, dir.filePath("out.txt")).ok);
  EXPECT_EQ(Contents(dir.filePath("out.txt")), bytes);
}

struct UnixFileCase {
  const char* name;
  std::string file;
  Text pane;            // what "Open Unix text" appends
  std::string resaved;  // what "Save as Unix text" writes for that pane
};
void PrintTo(const UnixFileCase& c, std::ostream* os) { *os << c.name; }

class UnixFiles : public ::testing::TestWithParam<UnixFileCase> {};

TEST_P(UnixFiles, OpenAndSaveAsUnixText) {
  QTemporaryDir dir;
  Put(dir.filePath("in.txt"), GetParam().file);
  QString reason;
  const std::optional<Text> text = ReadTextFile(dir.filePath("in.txt"), &reason, {}, LineEndRules::kUnix);
  // Fatal, because the text is dereferenced next.
  ASSERT_EQ(text, std::optional<Text>(GetParam().pane));
  ASSERT_TRUE(WriteTextFile(*text, dir.filePath("out.txt"), {}, LineEndRules::kUnix).ok);
  EXPECT_EQ(Contents(dir.filePath("out.txt")), GetParam().resaved);
}

// With these rules LF and CR LF end a line and a lone CR is text. In "windows_1252" the last line
// is "x" and CR, which gains CR LF in the pane; saving turns that CR LF into LF, so the file ends
// in "x\r\n". The "crlf" case shows that a round trip need not restore the bytes: its CR LF is
// saved as LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnixFiles,
    ::testing::Values(UnixFileCase{"lf_utf8", "caf\xC3\xA9\nb\n", u"caf\u00e9\r\nb\r\n", "caf\xC3\xA9\nb\n"},
                      UnixFileCase{"no_final_break", "a\nb", u"a\r\nb\r\n", "a\nb\n"},
                      UnixFileCase{"crlf", "a\r\nb\r\n", u"a\r\nb\r\n", "a\nb\n"},
                      UnixFileCase{"lone_cr", "a\rb\n", u"a\rb\r\n", "a\rb\n"}, UnixFileCase{"empty", "", u"", ""},
                      // Windows-1252 is decoded, and saved as UTF-8, with the same line ends.
                      UnixFileCase{"windows_1252", "caf\xE9\nx\r", u"caf\u00e9\r\nx\r\r\n", "caf\xC3\xA9\nx\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first flag stands for the Unix hint and the second for Windows-1252; each adds its own part
// to the note, and with neither set the note is empty.
TEST(TextFiles, StatusNoteNamesOpenUnixTextAndWindows1252) {
  EXPECT_TRUE(StatusNote({}).isEmpty());
  EXPECT_TRUE(StatusNote({true, false}).contains(QStringLiteral("\"Open Unix text\"")));
  EXPECT_FALSE(StatusNote({true, false}).contains(QStringLiteral("Windows-1252")));
  EXPECT_TRUE(StatusNote({false, true}).contains(QStringLiteral("Windows-1252")));
  EXPECT_FALSE(StatusNote({false, true}).contains(QStringLiteral("Unix")));
  const QString both = StatusNote({true, true});
  EXPECT_TRUE(both.contains(QStringLiteral("Unix")) && both.contains(QStringLiteral("Windows-1252")));
}

TEST(TextFiles, FailuresGiveTheReasonAndNoText) {
  QTemporaryDir dir;
  QString reason;
  EXPECT_EQ(ReadTextFile(dir.filePath("missing.txt"), &reason), std::nullopt);
  EXPECT_FALSE(reason.isEmpty());
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
  // Cleared so that the reason left by the missing file can't satisfy the check for the folder.
  reason.clear();
  EXPECT_EQ(ReadTextFile(dir.filePath("folder"), &reason), std::nullopt);
  EXPECT_FALSE(reason.isEmpty());
  const FileResult r = WriteTextFile(u"x", dir.filePath("folder"));
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
  EXPECT_TRUE(QFileInfo(dir.filePath("folder")).isDir());
}

TEST(TextFiles, CancelledReadAndWriteChangeNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.txt");
  const std::string old(3u << 20, 'a');
  Put(path, old);
  // Returning false from the progress callback asks the read or write to stop.
  auto cancel = [](std::int64_t, std::int64_t) { return false; };
  QString reason = "untouched";
  EXPECT_EQ(ReadTextFile(path, &reason, cancel), std::nullopt);
  // An empty reason tells a cancelled read from a failed one; the text set before the call shows
  // that the read clears it.
  EXPECT_TRUE(reason.isEmpty());
  const FileResult r = WriteTextFile(Text(3u << 20, u'b'), path, cancel);
  EXPECT_TRUE(r.cancelled);
  // The cancelled write must leave the whole old file, not a mixture of "a" and "b" or a shortened
  // file.
  EXPECT_EQ(Contents(path), old);
}

// Save from the pane's stored bytes writes exactly what Save of its text
// writes, with both line-end rules, also where the bytes are not the text's
// UTF-8 (a byte the editor reads as U+FFFD) and the text is written instead.
struct StoredSaveCase {
  const char* name;
  std::string stored;
};
void PrintTo(const StoredSaveCase& c, std::ostream* os) { *os << c.name; }

class SaveFromStoredBytes : public ::testing::TestWithParam<StoredSaveCase> {};

// Compares two ways of saving and names no expected bytes, so it relies on the tests above to show
// that WriteTextFile itself is right.
TEST_P(SaveFromStoredBytes, WritesWhatSaveOfTheTextWrites) {
  QTemporaryDir dir;
  const Text text = FromStored(GetParam().stored);
  for (const LineEndRules rules : {LineEndRules::kOpenAndSave, LineEndRules::kUnix}) {
    ASSERT_TRUE(WriteTextFile(text, dir.filePath("from_text"), {}, rules).ok);
    ASSERT_TRUE(WriteStoredTextFile(GetParam().stored, dir.filePath("from_bytes"), {}, rules).ok);
    EXPECT_EQ(Contents(dir.filePath("from_bytes")), Contents(dir.filePath("from_text")))
        << (rules == LineEndRules::kUnix ? "as Unix text" : "as Save");
  }
}

// "replacement_character" holds a real U+FFFD in valid UTF-8, which must not be confused with a
// malformed byte that merely reads as one. "cut_sequence_at_the_end" has two bytes of a three-byte
// sequence. The literals with FE and FF are split because a following "b" or "d" would be read as
// another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(Cases, SaveFromStoredBytes,
                         ::testing::Values(StoredSaveCase{"empty", ""}, StoredSaveCase{"lines", "one\r\ntwo\r\n"},
                                           StoredSaveCase{"no_final_break", "one\r\ntwo"},
                                           StoredSaveCase{"lone_cr_and_lf",
                                                          "a\xFE"
                                                          "b\r\nc\xFF"
                                                          "d"},
                                           StoredSaveCase{"ends_with_lone_cr", "a\xFE"},
                                           StoredSaveCase{"accents_and_astral",
                                                          "caf\xC3\xA9 \xF0\x9F\x98\x80\r\n"},
                                           StoredSaveCase{"replacement_character", "x\xEF\xBF\xBDy"},
                                           StoredSaveCase{"malformed_byte", "a\xC3(\r\nb"},
                                           StoredSaveCase{"cut_sequence_at_the_end", "ab\xE2\x82"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
