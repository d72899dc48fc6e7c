/*
 * Runs the launch functions against real folders, a real shell and real processes. A started
 * program reports by writing a file into a temporary folder, so a test checks the StartResult
 * first, then waits for that file and compares its content. The current directory and PATH belong
 * to the whole process; tests that change them put them back through a restorer or the fixture, so
 * the next test begins from the same state.
 */
#include "platform/launch.h"
#include "platform/directory.h"
#include "tests/platform/started_programs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace molvek {
namespace {

// A file that can't be opened reads as "<missing>", which keeps it apart from an empty file in a
// failed comparison.
std::string Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

using testing::WaitForFile;
using testing::WriteExecutable;

TEST(CurrentDirectory, RestorerComesBackAfterAChange) {
  QTemporaryDir dir;
  const QString before = CurrentDirectory();
  {
    // The inner block ends the restorer's life before the last check, so its destructor has
    // already run there.
    const CurrentDirectoryRestorer restorer;
    ASSERT_TRUE(SetCurrentDirectory(dir.path(), nullptr));
    EXPECT_EQ(CurrentDirectory(), QDir::cleanPath(dir.path()));
  }
  EXPECT_EQ(CurrentDirectory(), before);
}

TEST(CurrentDirectory, RefusesWhatIsNotAFolder) {
  QTemporaryDir dir;
  const QString before = CurrentDirectory();
  QString reason;
  EXPECT_FALSE(SetCurrentDirectory(dir.filePath("missing"), &reason));
  EXPECT_EQ(reason, "it does not exist");
  // Opening for writing creates the file, so this path exists and the second refusal needs a
  // different reason.
  QFile(dir.filePath("file")).open(QIODevice::WriteOnly);
  EXPECT_FALSE(SetCurrentDirectory(dir.filePath("file"), &reason));
  EXPECT_EQ(reason, "it is not a folder");
  EXPECT_EQ(CurrentDirectory(), before);
}

// Every quoted name comes out of /bin/sh as the very same word.
class QuoteForBatchTest : public ::testing::TestWithParam<const char*> {};

TEST_P(QuoteForBatchTest, ShellReadsItBackAsOneWord) {
  const QString name = QString::fromUtf8(GetParam());
  QProcess sh;
  // The bar marks where a word ends. printf repeats its format for each further argument, so "/a
  // b/c" split at the blank would print "/a|b/c|".
  sh.start("/bin/sh", {"-c", "printf '%s|' " + QuoteForBatch(name)});
  ASSERT_TRUE(sh.waitForFinished(5000));
  EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), name + "|");
}

INSTANTIATE_TEST_SUITE_P(Names, QuoteForBatchTest,
                         ::testing::Values("/plain/path", "/a b/c", "/it's/here", "/$(touch x)/`id`", "/a;b&c|d>e",
                                           "/\"q\"/*", "", "/caf\xC3\xA9"));

TEST(BatchFile, IsOneLineEndedForTheShell) {
  EXPECT_EQ(BatchFileName(), "temp.sh");
  EXPECT_EQ(BatchFileBytes(QStringLiteral(u"echo é")), "echo \xC3\xA9\n");
}

TEST(BatchFile, RunsInItsFolder) {
  QTemporaryDir dir;
  const QString batch = dir.filePath("temp.sh");
  QFile f(batch);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(BatchFileBytes("pwd > where.txt").c_str());
  // Closing flushes the buffered bytes, so the shell finds the whole line.
  f.close();
  const StartResult r = StartBatchFile(batch, dir.path());
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  ASSERT_TRUE(WaitForFile(dir.filePath("where.txt")));
  EXPECT_EQ(Contents(dir.filePath("where.txt")), QDir(dir.path()).canonicalPath().toStdString() + "\n");
}

TEST(ProgramLine, EmptyProgramTakesTheFirstWord) {
  QTemporaryDir dir;
  // The tool writes to a relative path, so finding out.txt in dir also shows which folder it ran
  // in.
  WriteExecutable(dir.filePath("tool"), "#!/bin/sh\nprintf '%s|' \"$@\" > out.txt\n");
  StartResult r =
      StartProgramLine(QString(), dir.filePath("tool") + " a \"b c\"", dir.path(), WindowMode::kNormal);
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  ASSERT_TRUE(WaitForFile(dir.filePath("out.txt")));
  EXPECT_EQ(Contents(dir.filePath("out.txt")), "a|b c|");
  // Blanks alone hold no first word to run.
  r = StartProgramLine(QString(), "   ", dir.path(), WindowMode::kNormal);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.isEmpty());
}

// The desktop's opener is looked up on PATH; a stand-in records what it gets.
class TextEditorTest : public ::testing::Test {
 protected:
  // TearDown still runs when an ASSERT leaves the test body early, so PATH comes back then too.
  void SetUp() override { saved_path_ = qgetenv("PATH"); }
  void TearDown() override { qputenv("PATH", saved_path_); }
  QByteArray saved_path_;
};

TEST_F(TextEditorTest, OpensTheFileWithTheDesktopsOpener) {
  QTemporaryDir bin;
  QTemporaryDir docs;
  WriteExecutable(bin.filePath("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened.txt\"\n");
  QFile(docs.filePath("Info.txt")).open(QIODevice::WriteOnly);
  qputenv("PATH", bin.path().toUtf8());
  const StartResult r = OpenInTextEditor(docs.filePath("Info.txt"));
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  ASSERT_TRUE(WaitForFile(bin.filePath("opened.txt")));
  EXPECT_EQ(Contents(bin.filePath("opened.txt")),
            QFileInfo(docs.filePath("Info.txt")).absoluteFilePath().toStdString());
}

TEST_F(TextEditorTest, SaysWhyWhenThereIsNoOpenerOrNoFile) {
  QTemporaryDir empty;
  QFile(empty.filePath("Info.txt")).open(QIODevice::WriteOnly);
  // PATH names a folder that doesn't exist: the document is there, the opener isn't.
  qputenv("PATH", empty.filePath("nothing-here").toUtf8());
  StartResult r = OpenInTextEditor(empty.filePath("Info.txt"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains("xdg-open")) << r.reason.toStdString();
  qputenv("PATH", saved_path_);
  WriteExecutable(empty.filePath("xdg-open"), "#!/bin/sh\n");
  qputenv("PATH", empty.path().toUtf8());
  // Now the opener exists and the document doesn't, so the reason has to name the document.
  r = OpenInTextEditor(empty.filePath("missing.txt"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains("missing.txt")) << r.reason.toStdString();
}

}  // namespace
}  // namespace molvek
