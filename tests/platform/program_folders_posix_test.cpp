/*
 * Checks where a program's files go: beside the program if its folder is writable, otherwise to
 * the user's configuration folder, with runtime files in XDG_RUNTIME_DIR or the temporary folder.
 * The fixture builds a new tree for each test and points the configuration variable into it, which
 * keeps the user's own settings out of the results. Overrides made inside a test lie on top of the
 * fixture's and end with the test body. The last tests write batch files into the runtime folder
 * and check their name, mode and content.
 */
#include "platform/launch.h"
#include "platform/program_folders.h"
#include "tests/platform/scratch_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <set>

namespace molvek {
namespace {

using testing::ReadOnlyFolder;
using testing::ScopedEnvironment;

std::string Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

// Gives the permission bits with setuid, setgid and sticky, but without the file type. A failed
// stat gives 0, which can't be mistaken for the 0700 a test expects.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    program_ = root_.filePath("program");
    runtime_ = root_.filePath("run");
    ASSERT_TRUE(QDir().mkpath(program_));
    ASSERT_TRUE(QDir().mkdir(runtime_));
    // Owner-only access, 0700, is what the XDG rules ask of a runtime folder.
    ASSERT_TRUE(QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  // Must stay declared before config_, whose initializer calls root_.filePath. Destruction runs
  // the other way round, so the environment is put back before the tree is deleted.
  QTemporaryDir root_;
  QString program_;
  QString runtime_;
  ScopedEnvironment config_{"XDG_CONFIG_HOME", root_.filePath("config")};
  // Begins without a value, so tests see the fallback to the temporary folder until they set the
  // variable themselves.
  ScopedEnvironment runtime_env_{"XDG_RUNTIME_DIR", std::nullopt};
};

TEST_F(ProgramFoldersTest, WritableProgramFolderKeepsEverythingBesideIt) {
  const ProgramFolders folders = FoldersOfProgram(program_);
  EXPECT_TRUE(folders.beside_program);
  EXPECT_EQ(folders.program, program_);
}

TEST_F(ProgramFoldersTest, ReadOnlyProgramFolderSendsTheFilesToTheUser) {
  const ReadOnlyFolder read_only(program_);
  // Where the folder can't be made read-only the test has no premise, so it is skipped rather than
  // failed.
  if (!read_only.Ok()) GTEST_SKIP() << read_only.Error();
  EXPECT_FALSE(IsWritableFolder(read_only.Path()));
  const ProgramFolders folders = FoldersOfProgram(read_only.Path());
  EXPECT_FALSE(folders.beside_program);
  EXPECT_EQ(folders.program, read_only.Path());
  EXPECT_EQ(folders.user_config, root_.filePath("config/molvek"));
}

TEST_F(ProgramFoldersTest, MissingFolderIsNotWritable) {
  EXPECT_FALSE(IsWritableFolder(root_.filePath("no such folder")));
  // A file that can be written is still no folder to put files in.
  QFile(root_.filePath("file")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(IsWritableFolder(root_.filePath("file")));
}

TEST_F(ProgramFoldersTest, ConfigurationFolderFollowsXdgConfigHomeOrHome) {
  EXPECT_EQ(UserConfigFolder(), root_.filePath("config/molvek"));
  const ScopedEnvironment no_config("XDG_CONFIG_HOME", std::nullopt);
  // The home folder is never created: UserConfigFolder has to work out the path without needing it
  // on disk.
  const ScopedEnvironment home("HOME", root_.filePath("home"));
  EXPECT_EQ(UserConfigFolder(), root_.filePath("home/.config/molvek"));
}

TEST_F(ProgramFoldersTest, RuntimeFolderIsXdgRuntimeDirOrTheTemporaryFolder) {
  EXPECT_EQ(UserRuntimeFolder(), QDir::tempPath());
  const ScopedEnvironment runtime("XDG_RUNTIME_DIR", runtime_);
  EXPECT_EQ(UserRuntimeFolder(), runtime_);
  EXPECT_EQ(FoldersOfProgram(program_).runtime, runtime_);
}

TEST_F(ProgramFoldersTest, MakeFolderPathMakesTheMissingFoldersAbove) {
  // The fixture only names the config folder and doesn't make it, so three levels are missing
  // here: config, molvek and a.
  const QString deep = root_.filePath("config/molvek/a");
  const FileResult made = MakeFolderPath(deep);
  EXPECT_TRUE(made.ok) << made.reason.toStdString();
  EXPECT_TRUE(QFileInfo(deep).isDir());
  EXPECT_TRUE(MakeFolderPath(deep).ok);  // already there
}

TEST_F(ProgramFoldersTest, MakeFolderPathNamesTheFolderItCouldNotMake) {
  // A plain file where a parent folder should be stops the creation even for root, which a
  // permission bit would not.
  QFile(root_.filePath("plain")).open(QIODevice::WriteOnly);
  const FileResult made = MakeFolderPath(root_.filePath("plain/molvek"));
  EXPECT_FALSE(made.ok);
  EXPECT_TRUE(made.reason.contains(root_.filePath("plain/molvek"))) << made.reason.toStdString();
}

TEST_F(ProgramFoldersTest, PrivateBatchFileHasANewNameAndMode0700) {
  // Collects the names of both batch files; if the second reused the first's name, the set would
  // hold one entry instead of two.
  std::set<QString> names;
  for (const char* line : {"xdg-open 'a b.txt'", "ls"}) {
    const WrittenBatchFile batch = WritePrivateBatchFile(runtime_, line);
    ASSERT_TRUE(batch.written.ok) << batch.written.reason.toStdString();
    const QFileInfo info(batch.path);
    EXPECT_EQ(info.absolutePath(), QFileInfo(runtime_).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression("^molvek-[A-Za-z0-9]{6}\\.sh$").match(info.fileName()).hasMatch())
        << info.fileName().toStdString();
    // The file must be executable, yet closed to group and others, since the runtime folder may be
    // a shared one.
    EXPECT_EQ(ModeOf(batch.path), mode_t{0700});
    EXPECT_EQ(Contents(batch.path), BatchFileBytes(line));
    names.insert(info.fileName());
  }
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(ProgramFoldersTest, PrivateBatchFileLeavesAPlantedFixedNameAlone) {
  // Another user of a shared folder may have made the fixed name first.
  QFile planted(QDir(runtime_).filePath(BatchFileName()));
  ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
  planted.write("echo planted\n");
  planted.close();
  // The fixed name is already taken in this folder, so the batch must go to another file and leave
  // the planted bytes as they are.
  const WrittenBatchFile batch = WritePrivateBatchFile(runtime_, "ls");
  ASSERT_TRUE(batch.written.ok);
  EXPECT_NE(QFileInfo(batch.path).fileName(), BatchFileName());
  EXPECT_EQ(Contents(planted.fileName()), "echo planted\n");
}

TEST_F(ProgramFoldersTest, PrivateBatchFileInAMissingFolderFailsWithAReason) {
  const WrittenBatchFile batch = WritePrivateBatchFile(root_.filePath("missing"), "ls");
  EXPECT_FALSE(batch.written.ok);
  EXPECT_FALSE(batch.written.reason.isEmpty());
  // The failure must not leave the missing folder behind as a side effect.
  EXPECT_FALSE(QFileInfo::exists(root_.filePath("missing")));
}

}  // namespace
}  // namespace molvek
