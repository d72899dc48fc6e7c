#include "workbench/tools/tool_launch.h"

#include "platform/directory.h"
#include "platform/launch.h"
#include "tests/platform/started_programs.h"
#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace molvek {
namespace {

using testing::FileBytes;
using testing::ListOf;
using testing::WaitForFile;

struct CommandCase {
  const char* name;
  QChar separator;
  ToolEntry tool;
  QString line;
  bool program;
};
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, BuildsTheLineAndChoosesHowToStart) {
  const CommandCase& c = GetParam();
  const QString line = ToolCommandLine(c.tool, c.separator);
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(IsProgramCommand(line), c.program);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandCase{"ProgramOnItsOwn", u'\\', {"t", "notepad.exe", "", ""}, "notepad.exe", true},
        CommandCase{"DocumentInAWorkDir", u'\\', {"t", "notes.txt", "C:\\Docs", ""}, "C:\\Docs\\notes.txt", false},
        CommandCase{"WorkDirFromAFullPathDoublesTheSeparator",
                    u'\\',
                    {"t", "x.exe", "C:\\Tools\\", "-a"},
                    "C:\\Tools\\\\x.exe -a",
                    true},
        CommandCase{"ExtensionInCapitals", u'\\', {"t", "RUN.EXE", "", "/q"}, "RUN.EXE /q", true},
        CommandCase{"ComInAFolderName", u'\\', {"t", "notes.txt", "D:\\a.com", ""}, "D:\\a.com\\notes.txt", true},
        CommandCase{"BatInTheParameters", u'\\', {"t", "open", "", "x.bat"}, "open x.bat", true},
        CommandCase{"NothingAtAll", u'\\', {"t", "", "", ""}, "", false},
        CommandCase{"OnlyParameters", u'\\', {"t", "", "", "dir /w"}, "dir /w", false},
        CommandCase{"BlanksAtTheEndsGoInsideStay", u'\\', {"t", "  a  ", "", "  b  "}, "a     b", false},
        CommandCase{"NoDotNoProgram", u'/', {"t", "gedit", "", "exe"}, "gedit exe", false},
        CommandCase{"PosixSeparator",
                    u'/',
                    {"t", "run.sh", "/home/u/My Tools", "-v"},
                    "/home/u/My Tools/run.sh -v",
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
  const char* name;
  ToolEntry tool;
  QString program;
  QString parameters;
  QString batch_line;  // with [..] as the quotes
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartPartsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartPartsTest, SplitsProgramFromParametersAndQuotesThePath) {
  const StartCase& c = GetParam();
  const DirectStart direct = DirectStartOf(c.tool, u'\\');
  EXPECT_EQ(direct.program, c.program);
  EXPECT_EQ(direct.parameters, c.parameters);
  EXPECT_EQ(BatchLine(c.tool, u'\\', [](const QString& s) { return "[" + s + "]"; }), c.batch_line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartPartsTest,
    ::testing::Values(
        StartCase{"BareProgram", {"t", "notepad.exe", "", ""}, "notepad.exe", "", "notepad.exe"},
        StartCase{"ProgramInAFolderWithBlanks",
                  {"t", "x.exe", "C:\\My Tools\\", " -a  \"b c\" "},
                  "C:\\My Tools\\\\x.exe",
                  "-a  \"b c\"",
                  "[C:\\My Tools\\\\x.exe] -a  \"b c\""},
        StartCase{"DocumentInAFolder",
                  {"t", "notes.txt", "C:\\R&D", ""},
                  "C:\\R&D\\notes.txt",
                  "",
                  "[C:\\R&D\\notes.txt]"},
        StartCase{"OnlyParameters", {"t", " ", "", "calc.exe 1"}, "", "calc.exe 1", "calc.exe 1"},
        StartCase{"EmptyFileInAFolder", {"t", "", "C:\\w", "go.exe"}, "", "C:\\w\\go.exe", "C:\\w\\go.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

// Records what a launch asks for, and the current directory at that moment.
struct Recorder {
  struct Call {
    QString what;  // "program" or "batch"
    QString first;
    QString second;
    QString folder;
    QString current;
  };
  std::vector<Call> calls;
  StartResult answer{true, QString()};

  ToolStarter Starter() {
    return {[this](const QString& program, const QString& parameters, const QString& folder) {
              calls.push_back({"program", program, parameters, folder, CurrentDirectory()});
              return answer;
            },
            [this](const QString& batch, const QString& folder) {
              calls.push_back({"batch", batch, QString(), folder, CurrentDirectory()});
              return answer;
            }};
  }
};

class LaunchToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    home_ = QDir::cleanPath(root_.filePath("program"));
    work_ = QDir::cleanPath(root_.filePath("work dir $x"));
    ASSERT_TRUE(QDir().mkpath(home_));
    ASSERT_TRUE(QDir().mkpath(work_));
    ASSERT_TRUE(SetCurrentDirectory(home_, nullptr));
  }
  void TearDown() override { QDir::setCurrent(start_); }

  QString start_ = QDir::currentPath();
  QTemporaryDir root_;
  QString home_;
  QString work_;
  Recorder recorder_;
};

TEST_F(LaunchToolTest, ProgramStartsDirectlyInItsWorkDirectory) {
  const ToolList list = ListOf({{"Run", "run.exe", work_, "-a \"b c\""}});
  const LaunchResult r = LaunchTool(list, 1, recorder_.Starter());
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].what, "program");
  EXPECT_EQ(recorder_.calls[0].first, work_ + "/run.exe");
  EXPECT_EQ(recorder_.calls[0].second, "-a \"b c\"");
  EXPECT_EQ(recorder_.calls[0].folder, work_);
  EXPECT_EQ(recorder_.calls[0].current, work_);
  EXPECT_EQ(CurrentDirectory(), home_);
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
}

TEST_F(LaunchToolTest, DocumentGoesThroughTheBatchFileOfItsWorkDirectory) {
  const ToolList list = ListOf({{"Doc", "notes.txt", work_, "x"}});
  const LaunchResult r = LaunchTool(list, 1, recorder_.Starter());
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].what, "batch");
  EXPECT_EQ(recorder_.calls[0].first, work_ + "/" + BatchFileName());
  EXPECT_EQ(recorder_.calls[0].current, work_);
  EXPECT_EQ(FileBytes(work_ + "/" + BatchFileName()), BatchFileBytes(QuoteForBatch(work_ + "/notes.txt") + " x"));
  EXPECT_EQ(CurrentDirectory(), home_);
}

TEST_F(LaunchToolTest, WithoutWorkDirectoryTheBatchFileIsInTheCurrentOne) {
  const ToolList list = ListOf({{"Empty", "", "", ""}});
  ASSERT_TRUE(LaunchTool(list, 1, recorder_.Starter()).ok);
  EXPECT_EQ(FileBytes(home_ + "/" + BatchFileName()), BatchFileBytes(""));
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].folder, home_);
}

TEST_F(LaunchToolTest, RelativeWorkDirectoryIsTakenFromTheCurrentOne) {
  ASSERT_TRUE(QDir().mkpath(home_ + "/sub"));
  const ToolList list = ListOf({{"Rel", "a.txt", "sub", ""}});
  ASSERT_TRUE(LaunchTool(list, 1, recorder_.Starter()).ok);
  EXPECT_TRUE(QFile::exists(home_ + "/sub/" + BatchFileName()));
  EXPECT_EQ(FileBytes(home_ + "/sub/" + BatchFileName()), BatchFileBytes(QuoteForBatch(home_ + "/sub/a.txt")));
}

// The folder a relative work directory is resolved against is not part of the
// tool's command line: a program folder named like a program doesn't make a
// document a program.
TEST_F(LaunchToolTest, ProgramFolderDoesNotDecideHowARelativeToolStarts) {
  const QString home = root_.filePath("tools.exe.com");
  ASSERT_TRUE(QDir().mkpath(home + "/sub"));
  ASSERT_TRUE(SetCurrentDirectory(home, nullptr));
  const LaunchResult r = LaunchTool(ListOf({{"Rel", "a.txt", "sub", ""}}), 1, recorder_.Starter());
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].what, "batch");
  EXPECT_EQ(FileBytes(home + "/sub/" + BatchFileName()), BatchFileBytes(QuoteForBatch(home + "/sub/a.txt")));
  EXPECT_EQ(CurrentDirectory(), QDir::cleanPath(home));
}

struct FailureCase {
  const char* name;
  ToolEntry tool;
  bool starter_fails;
  const char* reason_part;  // the message holds this
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LaunchFailureTest : public LaunchToolTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LaunchFailureTest, SaysWhyAndComesBackToItsDirectory) {
  const FailureCase& c = GetParam();
  ASSERT_TRUE(QDir().mkpath(work_ + "/" + BatchFileName()));  // no batch file can be written there
  ToolEntry tool = c.tool;
  tool.WorkDir.replace("WORK", work_);
  recorder_.answer = {!c.starter_fails, "the system said no"};
  const LaunchResult r = LaunchTool(ListOf({tool}), 1, recorder_.Starter());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(c.reason_part)) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains(tool.Title)) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchFailureTest,
    ::testing::Values(
        FailureCase{"NoSuchWorkDirectory", {"Gone", "a.exe", "WORK/missing", ""}, false, "does not exist"},
        FailureCase{"ProgramCannotStart", {"Bad", "a.exe", "WORK", ""}, true, "the system said no"},
        FailureCase{"BatchFileCannotBeWritten", {"Doc", "a.txt", "WORK", ""}, false, "temp."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchToolTest, SlotOutsideTheListStartsNothing) {
  ToolList list = ListOf({{"A", "a.exe", "", ""}, {"B", "b.exe", "", ""}});
  list.ToolCount = 1;  // B was deleted in the editor
  for (int slot : {0, 2, 13}) {
    const LaunchResult r = LaunchTool(list, slot, recorder_.Starter());
    EXPECT_FALSE(r.ok) << slot;
    EXPECT_FALSE(r.message.isEmpty()) << slot;
  }
  EXPECT_TRUE(recorder_.calls.empty());
}

// An installed program: its folder is not the user's, the batch files go to
// the runtime folder.
class InstalledLaunchTest : public LaunchToolTest {
 protected:
  void SetUp() override {
    LaunchToolTest::SetUp();
    runtime_ = QDir::cleanPath(root_.filePath("run"));
    ASSERT_TRUE(QDir().mkpath(runtime_));
    installed_ = {false, home_, root_.filePath("config/molvek"), runtime_};
  }
  QString runtime_;
  ProgramFolders installed_;
};

constexpr QFileDevice::Permissions kPermissionBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

TEST_F(InstalledLaunchTest, EachLaunchWritesABatchFileOfItsOwnInTheRuntimeFolder) {
  const std::string planted = "echo planted\n";  // another user's file under the fixed name
  testing::WriteBytes(runtime_ + "/" + BatchFileName(), planted);
  const ToolList list = ListOf({{"Doc", "notes.txt", work_, "x"}});
  ASSERT_TRUE(LaunchTool(list, 1, recorder_.Starter(), installed_).ok);
  ASSERT_TRUE(LaunchTool(list, 1, recorder_.Starter(), installed_).ok);
  ASSERT_EQ(recorder_.calls.size(), 2u);
  for (const Recorder::Call& call : recorder_.calls) {
    const QFileInfo batch(call.first);
    EXPECT_EQ(call.what, "batch");
    EXPECT_EQ(batch.absolutePath(), runtime_);
    EXPECT_NE(batch.fileName(), BatchFileName());
    EXPECT_EQ(call.folder, work_);  // run where it would have been written
    EXPECT_EQ(batch.permissions() & kPermissionBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FileBytes(call.first), BatchFileBytes(QuoteForBatch(work_ + "/notes.txt") + " x"));
  }
  EXPECT_NE(recorder_.calls[0].first, recorder_.calls[1].first);
  EXPECT_EQ(FileBytes(runtime_ + "/" + BatchFileName()), planted);
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
  EXPECT_EQ(CurrentDirectory(), home_);
}

TEST_F(LaunchToolTest, WritableProgramFolderKeepsTheFixedBatchFileInTheWorkDirectory) {
  const ProgramFolders folders = FoldersOfProgram(home_);
  ASSERT_TRUE(folders.beside_program);
  ASSERT_TRUE(LaunchTool(ListOf({{"Doc", "notes.txt", work_, ""}}), 1, recorder_.Starter(), folders).ok);
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].first, work_ + "/" + BatchFileName());
  EXPECT_EQ(FileBytes(work_ + "/" + BatchFileName()), BatchFileBytes(QuoteForBatch(work_ + "/notes.txt")));
}

TEST_F(InstalledLaunchTest, ProgramsStillStartDirectly) {
  ASSERT_TRUE(LaunchTool(ListOf({{"Run", "run.exe", work_, "-a"}}), 1, recorder_.Starter(), installed_).ok);
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].what, "program");
  EXPECT_TRUE(QDir(runtime_).isEmpty());
}

TEST_F(InstalledLaunchTest, MissingRuntimeFolderIsReportedAndStartsNothing) {
  installed_.runtime = root_.filePath("no runtime");
  const LaunchResult r = LaunchTool(ListOf({{"Doc", "notes.txt", work_, ""}}), 1, recorder_.Starter(), installed_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(installed_.runtime)) << r.message.toStdString();
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(CurrentDirectory(), home_);
}

void WriteScript(const QString& path, const std::string& body) {
  testing::WriteExecutable(path, QByteArray::fromStdString("#!/bin/sh\n" + body));
}

// Real processes in a temporary program folder.
TEST_F(LaunchToolTest, RealScriptThroughTheBatchFileLeavesItsMark) {
  WriteScript(work_ + "/mark.sh", "echo \"ran in $(pwd)\" > mark.txt\n");
  const LaunchResult r = LaunchTool(ListOf({{"Mark", "mark.sh", work_, ""}}), 1);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
  ASSERT_TRUE(WaitForFile(work_ + "/mark.txt"));
  EXPECT_EQ(FileBytes(work_ + "/mark.txt"), "ran in " + work_.toStdString() + "\n");
}

TEST_F(LaunchToolTest, RealProgramGetsItsParametersAsArguments) {
  WriteScript(work_ + "/args.bat", "printf '%s|' \"$@\" > args.txt\n");
  const LaunchResult r = LaunchTool(ListOf({{"Args", "args.bat", work_, "one \"two words\" $HOME"}}), 1);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
  ASSERT_TRUE(WaitForFile(work_ + "/args.txt"));
  EXPECT_EQ(FileBytes(work_ + "/args.txt"), "one|two words|$HOME|");
}

TEST_F(LaunchToolTest, RealProgramThatCannotStartIsReported) {
  const LaunchResult r = LaunchTool(ListOf({{"Nothing", "no-such-program.exe", work_, ""}}), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("Nothing")) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
}

TEST_F(InstalledLaunchTest, RealScriptThroughABatchFileOfItsOwn) {
  WriteScript(work_ + "/mark.sh", "echo \"ran in $(pwd)\" > mark.txt\n");
  const LaunchResult r =
      LaunchTool(ListOf({{"Mark", "mark.sh", work_, ""}}), 1, PlatformToolStarter(), installed_);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_TRUE(WaitForFile(work_ + "/mark.txt"));
  EXPECT_EQ(FileBytes(work_ + "/mark.txt"), "ran in " + work_.toStdString() + "\n");
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
}

}  // namespace
}  // namespace molvek
