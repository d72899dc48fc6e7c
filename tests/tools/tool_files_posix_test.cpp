// The per-user rule with the system's own answer: a program folder that is
// really read-only, a configuration folder from XDG_CONFIG_HOME.
#include "workbench/tools/tool_files.h"

#include "tests/platform/scratch_folders.h"
#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace molvek {
namespace {

using testing::ListOf;
using testing::ReadOnlyFolder;
using testing::ScopedEnvironment;
using testing::ToolsOf;

TEST(ToolFilesOfAReadOnlyProgram, SaveToTheUsersFolderAndReadItBackFirst) {
  QTemporaryDir root;
  const QString program = root.filePath("program");
  ASSERT_TRUE(QDir().mkpath(program));
  const ToolEntry shipped{"Shipped", "a.sh", "", ""};
  // Written while the folder still accepts files; once it is read-only this would fail.
  ASSERT_TRUE(WriteTools(ListOf({shipped}), QDir(program).filePath(kToolsFileName)).ok);
  // Set before FoldersOfProgram is asked, so that the test works in its own folder and not in the
  // real configuration of the user.
  const ScopedEnvironment config("XDG_CONFIG_HOME", root.filePath("config"));
  const ReadOnlyFolder read_only(program);
  // Where the folder can't be made read-only the rule has nothing to act on, so the test is
  // skipped rather than failed.
  if (!read_only.Ok()) GTEST_SKIP() << read_only.Error();

  const ProgramFolders folders = FoldersOfProgram(read_only.Path());
  ASSERT_FALSE(folders.beside_program);
  ToolList list;
  // The user has no file yet, so reading falls back to the shipped one.
  ASSERT_TRUE(ReadTools(list, ToolsFileToRead(folders)).ok);
  EXPECT_EQ(ToolsOf(list), std::vector<ToolEntry>{shipped});

  const ToolEntry mine{"Mine", "b.sh", "", ""};
  const FileResult saved = SaveToolsFile(ListOf({mine}), folders);
  ASSERT_TRUE(saved.ok) << saved.reason.toStdString();
  EXPECT_EQ(ToolsFileToWrite(folders), root.filePath("config/molvek/Tools.rel"));
  // The path is asked for again: the save has made a user's file, which now comes before the
  // shipped one for the same folders.
  ASSERT_TRUE(ReadTools(list, ToolsFileToRead(folders)).ok);
  EXPECT_EQ(ToolsOf(list), std::vector<ToolEntry>{mine});
}

TEST(ToolFilesOfAWritableProgram, EverythingStaysBesideIt) {
  QTemporaryDir root;
  const ScopedEnvironment config("XDG_CONFIG_HOME", root.filePath("config"));
  const ProgramFolders folders = FoldersOfProgram(root.path());
  EXPECT_TRUE(folders.beside_program);
  // A bare file name, which the system resolves against the current directory.
  EXPECT_EQ(ToolsFileToWrite(folders), QString::fromLatin1(kToolsFileName));
  EXPECT_EQ(ToolsFileToRead(folders), QString::fromLatin1(kToolsFileName));
}

}  // namespace
}  // namespace molvek
