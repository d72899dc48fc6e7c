/*
 * Checks which Tools.rel and Lng.txt are read and where Tools.rel is saved. ToolsFileToRead,
 * LanguageFileToRead and ToolsFileToWrite turn a ProgramFolders into paths, and its beside_program
 * flag selects between two rules. An installed program looks in the user's folder first and then
 * in the program folder, and saves to the user's; a program that keeps its files beside itself
 * uses bare names in the current directory. The fixture gives each place a folder of its own, so
 * that the content read shows where it came from.
 */
#include "workbench/tools/tool_files.h"

#include "platform/directory.h"
#include "tests/tools/tools_support.h"
#include "workbench/tools/language.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace molvek {
namespace {

using testing::FileBytes;
using testing::ListOf;
using testing::ToolsOf;
using testing::WriteBytes;

const ToolEntry kUserTool{"Mine", "mine.sh", "", ""};
const ToolEntry kShippedTool{"Shipped", "shipped.sh", "", ""};

// A program folder, a user's configuration folder and a current directory,
// each empty until a test fills it; the folders are given as an installed
// program would have them, whatever this user may write.
class ToolFilesTest : public ::testing::Test {
 protected:
  // The user's configuration folder is named but not made, so that a test can see the save create
  // it. The current directory is moved to an empty folder, which keeps relative names away from
  // whatever lies where the tests were started.
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    for (const char* name : {"program", "current"}) ASSERT_TRUE(QDir().mkpath(root_.filePath(name)));
    // The false is beside_program; the program, user and runtime folders follow.
    installed_ = {false, root_.filePath("program"), root_.filePath("config/molvek"), root_.filePath("run")};
    ASSERT_TRUE(SetCurrentDirectory(root_.filePath("current"), nullptr));
  }
  // Runs before the members are destroyed, so the temporary folder is no longer the current
  // directory when it is removed, which some systems would refuse.
  void TearDown() override { QDir::setCurrent(start_); }

  // A failed ASSERT here leaves the helper but not the calling test, which then goes on without
  // its file.
  void PutTools(const QString& folder, const ToolEntry& tool) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteTools(ListOf({tool}), QDir(folder).filePath(kToolsFileName)).ok);
  }
  void PutLanguage(const QString& folder, const std::string& word) {
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteBytes(QDir(folder).filePath(kLanguageFileName), word + "\r\n");
  }
  // The outcome of the read is not checked here: when neither folder has a file, the list has to
  // come out empty, and that is what the caller compares.
  std::vector<ToolEntry> ToolsRead(const ProgramFolders& folders) {
    ToolList list;
    (void)ReadTools(list, ToolsFileToRead(folders));
    return ToolsOf(list);
  }

  // Taken when the fixture is constructed, before SetUp changes the directory.
  QString start_ = QDir::currentPath();
  QTemporaryDir root_;
  ProgramFolders installed_;
};

struct ReadingCase {
  const char* name;
  bool in_user_folder;
  bool in_program_folder;
  std::vector<ToolEntry> read;
  int16_t language;
};
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

class ReadingOrderTest : public ToolFilesTest, public ::testing::WithParamInterface<ReadingCase> {};

// The two folders name different languages, "cat" for the user and "esp" for the program, so the
// resulting index tells which file was read.
TEST_P(ReadingOrderTest, UserFolderFirstThenProgramFolder) {
  const ReadingCase& c = GetParam();
  if (c.in_user_folder) {
    PutTools(installed_.user_config, kUserTool);
    PutLanguage(installed_.user_config, "cat");
  }
  if (c.in_program_folder) {
    PutTools(installed_.program, kShippedTool);
    PutLanguage(installed_.program, "esp");
  }
  PutTools(root_.filePath("current"), {"Current", "x", "", ""});  // never read by an installed program
  // If this file were read, the cases that expect Spanish or English would get Catalan.
  PutLanguage(root_.filePath("current"), "cat");
  EXPECT_EQ(ToolsRead(installed_), c.read);
  const LanguageChoice choice = ChooseLanguage("", kEnglish, LanguageFileToRead(installed_));
  EXPECT_EQ(choice.LanguageIndex, c.language);
  // With neither file the English index passed in is kept and the flag is set; either file alone
  // clears it.
  EXPECT_EQ(choice.NoLanguageSource, !c.in_user_folder && !c.in_program_folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingOrderTest,
    ::testing::Values(ReadingCase{"Both", true, true, {kUserTool}, kCatalan},
                      ReadingCase{"OnlyTheUsers", true, false, {kUserTool}, kCatalan},
                      ReadingCase{"OnlyTheShippedDefault", false, true, {kShippedTool}, kSpanish},
                      ReadingCase{"Neither", false, false, {}, kEnglish}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolFilesTest, UnreadableUserFileIsReportedNotPassedOver) {
  ASSERT_TRUE(QDir().mkpath(QDir(installed_.user_config).filePath(kToolsFileName)));  // a folder of that name
  // A readable file further down the order, which would hide the fault if the search went on to
  // it.
  PutTools(installed_.program, kShippedTool);
  const QString path = ToolsFileToRead(installed_);
  EXPECT_EQ(path, QDir(installed_.user_config).filePath(kToolsFileName));
  ToolList list;
  const ReadToolsResult read = ReadTools(list, path);
  // Not ok and not missing: the file is there but can't be read, which the caller can tell apart
  // from a first start without a file.
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(read.missing);
}

TEST_F(ToolFilesTest, SavingMakesTheUserFolderAndLeavesTheProgramFolderAlone) {
  PutTools(installed_.program, kShippedTool);
  // The bytes before the save, to compare with those after it.
  const std::string shipped = FileBytes(QDir(installed_.program).filePath(kToolsFileName));
  const FileResult saved = SaveToolsFile(ListOf({kUserTool, kShippedTool}), installed_);
  ASSERT_TRUE(saved.ok) << saved.reason.toStdString();
  EXPECT_EQ(ToolsFileToWrite(installed_), QDir(installed_.user_config).filePath(kToolsFileName));
  EXPECT_EQ(FileBytes(ToolsFileToWrite(installed_)), FormatTools(ListOf({kUserTool, kShippedTool})).toStdString());
  EXPECT_EQ(FileBytes(QDir(installed_.program).filePath(kToolsFileName)), shipped);
  EXPECT_FALSE(QFileInfo::exists(root_.filePath("current/Tools.rel")));
  // Reads through the search order again: the file just saved comes before the shipped one, which
  // is still there.
  EXPECT_EQ(ToolsRead(installed_), (std::vector<ToolEntry>{kUserTool, kShippedTool}));
}

TEST_F(ToolFilesTest, SavingWhereTheUserFolderCannotBeMadeGivesTheReason) {
  // A plain file stands where the parent of the user's folder would be, so making "config/molvek"
  // fails whatever rights the test has.
  WriteBytes(root_.filePath("config"), "a file where the folder should be");
  const FileResult saved = SaveToolsFile(ListOf({kUserTool}), installed_);
  EXPECT_FALSE(saved.ok);
  EXPECT_TRUE(saved.reason.contains(installed_.user_config)) << saved.reason.toStdString();
}

// The flag alone changes the rule; the folder paths stay filled in and must not be used.
TEST_F(ToolFilesTest, BesideTheProgramTheNamesStayRelativeToTheCurrentDirectory) {
  ProgramFolders beside = installed_;
  beside.beside_program = true;
  PutTools(installed_.user_config, kUserTool);  // not looked at
  PutTools(root_.filePath("current"), kShippedTool);
  EXPECT_EQ(ToolsFileToRead(beside), QString::fromLatin1(kToolsFileName));
  EXPECT_EQ(LanguageFileToRead(beside), QString::fromLatin1(kLanguageFileName));
  EXPECT_EQ(ToolsRead(beside), std::vector<ToolEntry>{kShippedTool});

  ASSERT_TRUE(SaveToolsFile(ListOf({kUserTool}), beside).ok);
  // The relative name leads to the current directory, which here is not the program folder.
  EXPECT_EQ(FileBytes(root_.filePath("current/Tools.rel")), FormatTools(ListOf({kUserTool})).toStdString());
  EXPECT_EQ(ToolsFileToWrite(beside), QString::fromLatin1(kToolsFileName));
}

// A ProgramFolders nobody has filled in follows the rule of the program that keeps its files
// beside itself.
TEST(ToolFiles, DefaultFoldersAreBesideTheProgram) {
  const ProgramFolders folders;
  EXPECT_TRUE(folders.beside_program);
  EXPECT_EQ(ToolsFileToRead(folders), QString::fromLatin1(kToolsFileName));
}

}  // namespace
}  // namespace molvek
