/*
 * Checks how a tool list is written to a file and read back, using real files in a temporary
 * folder that is removed after each test. Two tables of cases drive the parameterized tests: one
 * goes from a list to exact bytes and back, the other from odd bytes to the list they should give.
 * The remaining tests cover missing paths, unreadable paths and failed writes, and the message
 * built from a read result, where the caller's flag carries state from one call to the next.
 */
#include "workbench/tools/tool_list.h"

#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace molvek {
namespace {

using testing::FileBytes;
using testing::ListOf;
using testing::ToolsOf;
using testing::WriteBytes;

// Lists written and read back, and the exact bytes they make.
struct RoundTripCase {
  const char* name;
  std::vector<ToolEntry> tools;
  std::string bytes;
};
// GoogleTest finds this overload through the namespace of the argument, so a failing case prints
// its name instead of a dump of the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// The leading `::` matters: inside molvek a plain `testing` means molvek::testing, the helpers'
// namespace.
class ToolsFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The bytes are compared before reading back, because a writer and reader that shared the same
// mistake would still agree with each other.
TEST_P(ToolsFileRoundTrip, WritesTheLayoutAndReadsItBack) {
  const RoundTripCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("Tools.rel");
  const FileResult written = WriteTools(ListOf(c.tools), path);
  ASSERT_TRUE(written.ok) << written.reason.toStdString();
  EXPECT_EQ(FileBytes(path), c.bytes);
  ToolList back;
  back.ToolCount = 5;  // a reading starts from nothing
  const ReadToolsResult read = ReadTools(back, path);
  EXPECT_TRUE(read.ok);
  EXPECT_FALSE(read.too_many);
  EXPECT_EQ(ToolsOf(back), c.tools);
}

// Each tool takes four CR LF lines, in the order title, file, folder, parameters, and one empty
// line closes the list. The single Notes tool therefore ends in three empty lines: two for its
// empty fields and one for the close. Blanks, commas and quotes go out unescaped and must come
// back untrimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolsFileRoundTrip,
    ::testing::Values(RoundTripCase{"NoTools", {}, "\r\n"},
                      RoundTripCase{"OneToolWithoutFolderOrParameters",
                                    {{"Notes", "notepad.exe", "", ""}},
                                    "Notes\r\nnotepad.exe\r\n\r\n\r\n\r\n"},
                      RoundTripCase{"CommasQuotesAndBlanksAtTheEnds",
                                    {{" Two, words ", "\"C:\\My Tools\\x.exe\"", "  C:\\a,b\\  ", "a,b \"c d\" "},
                                     {"Second", "y.bat", "", "-q"}},
                                    " Two, words \r\n\"C:\\My Tools\\x.exe\"\r\n  C:\\a,b\\  \r\na,b \"c d\" \r\n"
                                    "Second\r\ny.bat\r\n\r\n-q\r\n\r\n"},
                      RoundTripCase{"AccentedLettersInUtf8",
                                    {{QStringLiteral(u"Edició"), "f", "", ""}},
                                    "Edici\xC3\xB3\r\nf\r\n\r\n\r\n\r\n"},
                      RoundTripCase{"TwelveTools", std::vector<ToolEntry>(12, ToolEntry{"t", "f", "w", "p"}),
                                    [] {
                                      // Twelve blocks of 12 bytes each plus the closing line make
                                      // 146 bytes.
                                      std::string s;
                                      for (int i = 0; i < 12; ++i) s += "t\r\nf\r\nw\r\np\r\n";
                                      return s + "\r\n";
                                    }()}),
    [](const auto& info) { return std::string(info.param.name); });

// Files as a user or another program may leave them.
struct OddFileCase {
  const char* name;
  std::string bytes;
  std::vector<ToolEntry> tools;
  bool too_many = false;
};
void PrintTo(const OddFileCase& c, std::ostream* os) { *os << c.name; }

class ToolsFileOddContent : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(ToolsFileOddContent, ReadsWhatTheFileHolds) {
  const OddFileCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("Tools.rel");
  WriteBytes(path, c.bytes);
  // The list starts with one filled slot, so a reader that appended, or let old fields show
  // through, would fail: EndsAfterTheFirstTitle expects empty fields, not "old".
  ToolList list = ListOf({{"old", "old", "old", "old"}});
  const ReadToolsResult read = ReadTools(list, path);
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.too_many, c.too_many);
  EXPECT_EQ(ToolsOf(list), c.tools);
}

// Gives the file text for n tools titled t1 to tn, with the closing empty line. Entries(n) must
// build the same tools, since the cases compare the two.
std::string Tools(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) {
    s += 't';
    s += std::to_string(i);
    s += "\r\nf\r\n\r\n\r\n";
  }
  return s + "\r\n";
}

std::vector<ToolEntry> Entries(int n) {
  std::vector<ToolEntry> v;
  for (int i = 1; i <= n; ++i) v.push_back({QStringLiteral("t%1").arg(i), "f", "", ""});
  return v;
}

// When the file ends inside a tool, the fields not reached keep the values of the tool before it:
// B has only a title and "fb", so it ends up with "wa" and "pa" from A. In MixedCrLfAndLf the line
// after "B\nb" is empty and is read as its file, then folder and parameters carry over as "w" and
// "p". An empty line ends the list only where a title is due; elsewhere it is an empty field.
// Reading more than twelve tools still counts as ok, with too_many set.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolsFileOddContent,
    ::testing::Values(
        OddFileCase{"EmptyFile", "", {}}, OddFileCase{"OneEmptyLine", "\r\n", {}},
        OddFileCase{"NoClosingEmptyLine", "A\r\nfa\r\nwa\r\npa\r\n", {{"A", "fa", "wa", "pa"}}},
        OddFileCase{"EndsInsideTheSecondTool",
                    "A\r\nfa\r\nwa\r\npa\r\nB\r\nfb",
                    {{"A", "fa", "wa", "pa"}, {"B", "fb", "wa", "pa"}}},
        OddFileCase{"EndsAfterTheFirstTitle", "A\r\n", {{"A", "", "", ""}}},
        OddFileCase{"EmptyTitleEndsTheList",
                    "A\r\nfa\r\n\r\n\r\n\r\nx\r\n\r\n\r\nB\r\nfb\r\n\r\n\r\n\r\n",
                    {{"A", "fa", "", ""}}},
        OddFileCase{"LoneCrEndsALineLoneLfDoesNot", "A\rf\na\r\nw\r\np\r\n\r\n", {{"A", "f\na", "w", "p"}}},
        // A file with no CR at all, as Linux editors write it: its LFs end its lines.
        OddFileCase{"LfOnly", "A\nfa\nwa\npa\nB\nfb\n\n-q\n\n", {{"A", "fa", "wa", "pa"}, {"B", "fb", "", "-q"}}},
        OddFileCase{"LfOnlyWithoutClosingLine", "A\nfa\n", {{"A", "fa", "", ""}}},
        OddFileCase{"LfOnlyEmptyTitleEndsTheList", "A\nfa\n\n\n\nB\nfb\n\n\n\n", {{"A", "fa", "", ""}}},
        // One CR anywhere and the file keeps the CR reading: its lone LFs are characters.
        OddFileCase{"OneCrAtTheEndKeepsLfAsCharacters", "A\nf\nw\np\n\r\n", {{"A\nf\nw\np\n", "", "", ""}}},
        OddFileCase{"MixedCrLfAndLf",
                    "A\r\nf\na\r\nw\r\np\r\nB\nb\r\n\r\n",
                    {{"A", "f\na", "w", "p"}, {"B\nb", "", "w", "p"}}},
        OddFileCase{"Windows1252Bytes", "Caf\xE9\r\nf\r\n\r\n\r\n\r\n", {{QStringLiteral(u"Café"), "f", "", ""}}},
        OddFileCase{"ExactlyTwelve", Tools(12), Entries(12)},
        OddFileCase{"ThirteenKeepsTheFirstTwelve", Tools(13), Entries(12), true},
        OddFileCase{"TwentyKeepsTheFirstTwelve", Tools(20), Entries(12), true}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file still empties the list passed in, and its result gives an empty message.
TEST(ToolsFile, MissingFileIsNotOkAndNeedsNoMessage) {
  QTemporaryDir dir;
  ToolList list = ListOf({{"a", "b", "c", "d"}});
  const ReadToolsResult read = ReadTools(list, dir.filePath("Tools.rel"));
  EXPECT_FALSE(read.ok);
  EXPECT_TRUE(read.missing);
  EXPECT_EQ(list.ToolCount, 0);
  bool told = false;
  EXPECT_TRUE(ReadToolsMessage(read, "Tools.rel", &told).isEmpty());
}

// The path exists but can't be read as a file, which must be told apart from a missing one: here
// the message has to carry both the path and the reason.
TEST(ToolsFile, UnreadableFileIsReportedWithItsName) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tools.rel");
  ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file should be
  ToolList list;
  const ReadToolsResult read = ReadTools(list, path);
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(read.missing);
  bool told = false;
  const QString message = ReadToolsMessage(read, path, &told);
  EXPECT_TRUE(message.contains(path)) << message.toStdString();
  EXPECT_TRUE(message.contains(read.reason)) << message.toStdString();
}

// The result is filled in by hand, so no file is needed. The first call sets `told`, and the
// second, given the same flag, returns an empty message.
TEST(ToolsFile, MoreThanTwelveIsSaidOnce) {
  ReadToolsResult read;
  read.ok = true;
  read.too_many = true;
  bool told = false;
  const QString first = ReadToolsMessage(read, "Tools.rel", &told);
  EXPECT_TRUE(first.contains("Tools.rel") && first.contains("12")) << first.toStdString();
  EXPECT_TRUE(told);
  EXPECT_TRUE(ReadToolsMessage(read, "Tools.rel", &told).isEmpty());
}

// A folder at the target path makes the write fail and must still be there afterwards.
TEST(ToolsFile, AFailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Tools.rel");
  ASSERT_TRUE(QDir().mkdir(path));
  const FileResult r = WriteTools(ListOf({{"a", "b", "", ""}}), path);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
  EXPECT_TRUE(QFileInfo(path).isDir());
  // The parent folders don't exist, so this write must fail as well rather than create them.
  const FileResult missing_folder = WriteTools(ListOf({}), dir.filePath("no/such/Tools.rel"));
  EXPECT_FALSE(missing_folder.ok);
}

}  // namespace
}  // namespace molvek
