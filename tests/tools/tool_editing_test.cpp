/*
 * Checks the editing of the tool list without a window: cutting paths into file and folder,
 * storing a tool and deleting one. StoreTool and DeleteTool change a ToolList in place and tell by
 * their result whether they did; a refused call has to leave the list as it was. Tools are chosen
 * by numbers that start at 1, and 0 means that none is chosen. The path functions take the
 * separator as an argument, so Windows and POSIX paths are both tested on one system.
 */
#include "workbench/tools/tool_editing.h"

#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

namespace molvek {
namespace {

using testing::ListOf;
using testing::ToolsOf;

struct SplitCase {
  const char* name;
  QChar separator;
  QString file_field;
  // The work directory as typed; it counts when the file field holds no separator.
  QString work_dir_field;
  QString file;
  QString folder;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitToolPathTest : public ::testing::TestWithParam<SplitCase> {};

// The folder keeps its closing separator here, unlike in SplitChosenPath.
TEST_P(SplitToolPathTest, CutsAfterTheLastSeparator) {
  const SplitCase& c = GetParam();
  const FileAndFolder got = SplitToolPath(c.file_field, c.work_dir_field, c.separator);
  EXPECT_EQ(got.file, c.file);
  EXPECT_EQ(got.folder, c.folder);
}

// "C:\a b\c\x.exe" is cut after its third backslash into "x.exe" and "C:\a b\c\", and "D:\other"
// is ignored. "notes.txt" has nothing to cut, so "C:\Docs" is taken as typed, with no separator
// added. A slash is an ordinary character when the separator is a backslash.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitToolPathTest,
    ::testing::Values(SplitCase{"ThreeBackslashesIgnoreTheWorkDirField", u'\\', "C:\\a b\\c\\x.exe", "D:\\other",
                                "x.exe", "C:\\a b\\c\\"},
                      SplitCase{"NoSeparatorAndNoWorkDir", u'\\', "notes.txt", "", "notes.txt", ""},
                      SplitCase{"NoSeparatorTakesTheWorkDirField", u'\\', "notes.txt", "C:\\Docs", "notes.txt",
                                "C:\\Docs"},
                      SplitCase{"EndsWithASeparator", u'\\', "C:\\Docs\\", "", "", "C:\\Docs\\"},
                      SplitCase{"SlashIsNoSeparatorOnWindows", u'\\', "a/b.exe", "", "a/b.exe", ""},
                      SplitCase{"PosixSeparator", u'/', "/usr/local/bin/tool", "/tmp", "tool", "/usr/local/bin/"},
                      SplitCase{"EmptyFields", u'/', "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChosenCase {
  const char* name;
  QChar separator;
  QString path;
  QString file;
  QString folder;
};
void PrintTo(const ChosenCase& c, std::ostream* os) { *os << c.name; }

class SplitChosenPathTest : public ::testing::TestWithParam<ChosenCase> {};

// The cut drops the separator itself: "C:\Tools\x.exe" gives "C:\Tools", where SplitToolPath would
// give "C:\Tools\".
TEST_P(SplitChosenPathTest, FolderLosesItsClosingSeparator) {
  const ChosenCase& c = GetParam();
  const FileAndFolder got = SplitChosenPath(c.path, c.separator);
  EXPECT_EQ(got.file, c.file);
  EXPECT_EQ(got.folder, c.folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitChosenPathTest,
                         ::testing::Values(ChosenCase{"FullPath", u'\\', "C:\\Tools\\x.exe", "x.exe", "C:\\Tools"},
                                           ChosenCase{"NoSeparator", u'\\', "x.exe", "x.exe", ""},
                                           ChosenCase{"AtTheRoot", u'/', "/x", "x", ""},
                                           ChosenCase{"Posix", u'/', "/home/u/My Tools/run.sh", "run.sh",
                                                      "/home/u/My Tools"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fields are title, file, work directory and parameters. The three tools differ in each of the
// first two, so a tool in the wrong place shows up in a comparison.
const ToolEntry kA{"A", "a.exe", "C:\\A\\", "-a"};
const ToolEntry kB{"B", "b.exe", "", ""};
const ToolEntry kC{"C", "c.txt", "C:\\C", ""};

TEST(StoreTool, NewToolIsAppendedAndAFullPathSetsTheFolder) {
  ToolList list = ListOf({kA});
  // Number 0 asks for a new tool. The full path in the file field wins over the work directory
  // field, so "ignored" does not reach the list.
  EXPECT_EQ(StoreTool(list, 0, {"New", "D:\\x\\y.bat", "ignored", "p"}, u'\\'), StoreOutcome::kStored);
  EXPECT_EQ(ToolsOf(list), (std::vector<ToolEntry>{kA, {"New", "y.bat", "D:\\x\\", "p"}}));
}

TEST(StoreTool, ChosenToolIsChangedInPlace) {
  ToolList list = ListOf({kA, kB, kC});
  // Number 2 is the second tool; its neighbours have to stay as they are.
  EXPECT_EQ(StoreTool(list, 2, {"B2", "b2.exe", "E:\\w", ""}, u'\\'), StoreOutcome::kStored);
  EXPECT_EQ(ToolsOf(list), (std::vector<ToolEntry>{kA, {"B2", "b2.exe", "E:\\w", ""}, kC}));
}

// An empty title would end the list when Tools.rel is read back.
TEST(StoreTool, AnEmptyTitleIsRefusedAndNothingChanges) {
  // Covers a new tool (0) and both existing ones, since changing a tool to an empty title would
  // cut the list short just as adding one would.
  for (const std::int16_t selected : {0, 1, 2}) {
    ToolList list = ListOf({kA, kB});
    EXPECT_EQ(StoreTool(list, selected, {}, u'\\'), StoreOutcome::kNoTitle) << selected;
    // The other fields are filled in to show that the title alone decides.
    EXPECT_EQ(StoreTool(list, selected, {"", "x.exe", "C:\\w", "-p"}, u'\\'), StoreOutcome::kNoTitle) << selected;
    EXPECT_EQ(ToolsOf(list), (std::vector<ToolEntry>{kA, kB})) << selected;
  }
  // A title of blanks is a title: it is read back as written.
  ToolList list = ListOf({kA});
  EXPECT_EQ(StoreTool(list, 0, {" ", "", "", ""}, u'\\'), StoreOutcome::kStored);
  EXPECT_EQ(ToolsOf(list), (std::vector<ToolEntry>{kA, {" ", "", "", ""}}));
}

TEST(StoreTool, AThirteenthToolIsRefusedAndNothingChanges) {
  // Twelve tools are the most a list holds.
  ToolList list = ListOf(std::vector<ToolEntry>(12, kB));
  const ToolList before = list;
  EXPECT_EQ(StoreTool(list, 0, {"13", "x", "", ""}, u'\\'), StoreOutcome::kListFull);
  EXPECT_EQ(ToolsOf(list), ToolsOf(before));
  // A full list can still change its tools.
  EXPECT_EQ(StoreTool(list, 12, {"last", "x", "", ""}, u'\\'), StoreOutcome::kStored);
  // The table is indexed by the tool's number, so the twelfth tool is at index 12 and not at 11.
  EXPECT_EQ(list.ToolTable[12].Title, "last");
}

struct DeleteCase {
  const char* name;
  std::int16_t selected;
  bool deleted;
  std::vector<ToolEntry> left;
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteToolTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteToolTest, MovesTheLaterToolsUp) {
  const DeleteCase& c = GetParam();
  ToolList list = ListOf({kA, kB, kC});
  // The return value says whether a tool was removed.
  EXPECT_EQ(DeleteTool(list, c.selected), c.deleted);
  EXPECT_EQ(ToolsOf(list), c.left);
}

// Deleting number 1 moves kB and kC up to numbers 1 and 2, in the same order. For the last tool
// there is nothing to move. Numbers 0 and 4 lie just outside a list of three and have to change
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteToolTest,
                         ::testing::Values(DeleteCase{"First", 1, true, {kB, kC}},
                                           DeleteCase{"Middle", 2, true, {kA, kC}},
                                           DeleteCase{"LastOnlyLowersTheCount", 3, true, {kA, kB}},
                                           DeleteCase{"NoneChosen", 0, false, {kA, kB, kC}},
                                           DeleteCase{"BeyondTheList", 4, false, {kA, kB, kC}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
