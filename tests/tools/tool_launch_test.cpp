/*
 * Checks how a tool of the list is turned into a command and started. LaunchTool resolves the work
 * directory, makes it current for the start, hands the tool to a ToolStarter by one of three
 * routes (program, batch file or desktop opener) and then returns to the earlier directory. Most
 * tests pass a Recorder that notes the request and starts nothing; others start real scripts and
 * wait for the files they write. The folders given to the call decide whether the batch file has a
 * fixed name in the work directory or a name of its own in the runtime folder.
 */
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

// IsProgramCommand gets the finished line and not the tool, so folder and parameters also
// influence the choice.
TEST_P(CommandLineTest, BuildsTheLineAndChoosesHowToStart) {
  const CommandCase& c = GetParam();
  const QString line = ToolCommandLine(c.tool, c.separator);
  EXPECT_EQ(line, c.line);
  EXPECT_EQ(IsProgramCommand(line), c.program);
}

// A work directory that already ends in a separator gets a second one, as in "C:\Tools\\x.exe".
// The ".com" in "D:\a.com" and the ".bat" in a parameter each make the whole line count as a
// program. For "  a  " and "  b  " the blanks between are 2 + 1 + 2 = 5, and those at both ends
// are cut off.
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

// The quoting function is an argument of BatchLine; brackets in place of real quotes show exactly
// what gets quoted, independent of the system's rules.
TEST_P(StartPartsTest, SplitsProgramFromParametersAndQuotesThePath) {
  const StartCase& c = GetParam();
  const DirectStart direct = DirectStartOf(c.tool, u'\\');
  EXPECT_EQ(direct.program, c.program);
  EXPECT_EQ(direct.parameters, c.parameters);
  EXPECT_EQ(BatchLine(c.tool, u'\\', [](const QString& s) { return "[" + s + "]"; }), c.batch_line);
}

// The path is quoted when it has a folder; the bare "notepad.exe" and the parameters are not.
// Parameters lose their outer blanks but keep the inner ones. A file of blanks counts as empty.
// With an empty file the folder is joined to the parameters instead: "C:\w" and "go.exe" give no
// program and the parameters "C:\w\go.exe".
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
    // The folder passed to the starter, kept apart from the directory that was really current
    // during the call.
    QString folder;
    QString current;
  };
  std::vector<Call> calls;
  // What each route returns; a test sets it to a failure to see how LaunchTool reports one.
  StartResult answer{true, QString()};

  // The three functions hold a pointer to this recorder, so it has to outlive the starter. Each
  // notes its call before answering, so a refused start is recorded too.
  ToolStarter Starter() {
    return {[this](const QString& program, const QString& parameters, const QString& folder) {
              calls.push_back({"program", program, parameters, folder, CurrentDirectory()});
              return answer;
            },
            [this](const QString& batch, const QString& folder) {
              calls.push_back({"batch", batch, QString(), folder, CurrentDirectory()});
              return answer;
            },
            [this](const QString& path, const QString& folder) {
              calls.push_back({"opener", path, QString(), folder, CurrentDirectory()});
              return answer;
            }};
  }
};

// Gives each test a program folder, which is the current directory, and a separate work directory.
// A launch is expected to leave the current directory as it found it, which the tests check
// against home_.
class LaunchToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // Cleaned so that the paths can be compared as plain text with those LaunchTool builds.
    home_ = QDir::cleanPath(root_.filePath("program"));
    // The blank and the "$x" are deliberate: a path that reached the shell unquoted would be split
    // or lose its end.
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
  // Slot 1 is the first tool of the list.
  const ToolList list = ListOf({{"Run", "run.exe", work_, "-a \"b c\""}});
  const LaunchResult r = LaunchTool(list, 1, recorder_.Starter());
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].what, "program");
  EXPECT_EQ(recorder_.calls[0].first, work_ + "/run.exe");
  EXPECT_EQ(recorder_.calls[0].second, "-a \"b c\"");
  EXPECT_EQ(recorder_.calls[0].folder, work_);
  // The directory has to be changed already when the starter is called, and back again once
  // LaunchTool returns.
  EXPECT_EQ(recorder_.calls[0].current, work_);
  EXPECT_EQ(CurrentDirectory(), home_);
  // A program needs no batch file, so none may be left in the work directory.
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
}

TEST_F(LaunchToolTest, DocumentGoesThroughTheBatchFileOfItsWorkDirectory) {
  // No notes.txt exists and there is a parameter, so the desktop's opener is not used and the
  // shell gets the line.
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
  // A tool with only a title is still started, as an empty batch line in the current directory.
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
  // The line in the batch file holds the absolute path, made from the current directory and "sub".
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
  // The absolute path contains ".exe" and ".com"; a decision made on it instead of on "sub" and
  // "a.txt" would come out as "program".
  EXPECT_EQ(recorder_.calls[0].what, "batch");
  EXPECT_EQ(FileBytes(home + "/sub/" + BatchFileName()), BatchFileBytes(QuoteForBatch(home + "/sub/a.txt")));
  EXPECT_EQ(CurrentDirectory(), QDir::cleanPath(home));
}

struct FailureCase {
  const char* name;
  ToolEntry tool;
  // Whether the recorder refuses the start; the other cases fail before a starter is asked.
  bool starter_fails;
  const char* reason_part;  // the message holds this
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LaunchFailureTest : public LaunchToolTest, public ::testing::WithParamInterface<FailureCase> {};

// The message has to hold both the reason and the tool's title, so the user can tell which tool
// failed.
TEST_P(LaunchFailureTest, SaysWhyAndComesBackToItsDirectory) {
  const FailureCase& c = GetParam();
  // A folder under the batch file's name blocks the file even for a user who may write everywhere.
  // The program case is not affected, since it writes none.
  ASSERT_TRUE(QDir().mkpath(work_ + "/" + BatchFileName()));  // no batch file can be written there
  ToolEntry tool = c.tool;
  // The cases are made before the temporary folder exists, so its path is put in here.
  tool.WorkDir.replace("WORK", work_);
  recorder_.answer = {!c.starter_fails, "the system said no"};
  const LaunchResult r = LaunchTool(ListOf({tool}), 1, recorder_.Starter());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(c.reason_part)) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains(tool.Title)) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
}

// The first case fails at the work directory, the second in the starter and the third while
// writing the batch file, whose name begins with "temp.".
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchFailureTest,
    ::testing::Values(
        FailureCase{"NoSuchWorkDirectory", {"Gone", "a.exe", "WORK/missing", ""}, false, "does not exist"},
        FailureCase{"ProgramCannotStart", {"Bad", "a.exe", "WORK", ""}, true, "the system said no"},
        FailureCase{"BatchFileCannotBeWritten", {"Doc", "a.txt", "WORK", ""}, false, "temp."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchToolTest, SlotOutsideTheListStartsNothing) {
  ToolList list = ListOf({{"A", "a.exe", "", ""}, {"B", "b.exe", "", ""}});
  // The entry of B is still in the table; slot 2 has to be refused because of the count and not
  // because the entry is empty.
  list.ToolCount = 1;  // B was deleted in the editor
  // Below the first slot, just past the count, and past the twelve that a list can hold.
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
  // The base SetUp has to run first: it makes home_ and sets the current directory. The runtime
  // folder is made here because LaunchTool does not create it.
  void SetUp() override {
    LaunchToolTest::SetUp();
    runtime_ = QDir::cleanPath(root_.filePath("run"));
    ASSERT_TRUE(QDir().mkpath(runtime_));
    installed_ = {false, home_, root_.filePath("config/molvek"), runtime_};
  }
  QString runtime_;
  ProgramFolders installed_;
};

// QFile also reports rights of the current user, which depend on who runs the test. This mask
// keeps the bits of owner, group and others, so the comparison is exact.
constexpr QFileDevice::Permissions kPermissionBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

// Two launches of the same tool have to give two files, so that a second start does not overwrite
// a batch file the first may still be running.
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
    // The batch file lies in the runtime folder, but the command still runs in the work directory.
    EXPECT_EQ(call.folder, work_);  // run where it would have been written
    // Read, write and execute for the owner and nothing for group or others, in a folder where
    // files of other users may lie.
    EXPECT_EQ(batch.permissions() & kPermissionBits,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(FileBytes(call.first), BatchFileBytes(QuoteForBatch(work_ + "/notes.txt") + " x"));
  }
  EXPECT_NE(recorder_.calls[0].first, recorder_.calls[1].first);
  // The file under the fixed name was neither overwritten nor handed to the starter.
  EXPECT_EQ(FileBytes(runtime_ + "/" + BatchFileName()), planted);
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
  EXPECT_EQ(CurrentDirectory(), home_);
}

TEST_F(LaunchToolTest, WritableProgramFolderKeepsTheFixedBatchFileInTheWorkDirectory) {
  // The temporary folder can be written to, so the rule gives beside_program and with it the fixed
  // name in the work directory.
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
  // The runtime folder is for batch files; a direct start has to leave it empty.
  EXPECT_TRUE(QDir(runtime_).isEmpty());
}

TEST_F(InstalledLaunchTest, MissingRuntimeFolderIsReportedAndStartsNothing) {
  // This folder is not created, so the batch file can't be written there. The launch has to fail
  // and name the folder instead of falling back to the work directory.
  installed_.runtime = root_.filePath("no runtime");
  const LaunchResult r = LaunchTool(ListOf({{"Doc", "notes.txt", work_, ""}}), 1, recorder_.Starter(), installed_);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(installed_.runtime)) << r.message.toStdString();
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(CurrentDirectory(), home_);
}

// Adds the first line that makes /bin/sh run the body, and makes the file executable.
void WriteScript(const QString& path, const std::string& body) {
  testing::WriteExecutable(path, QByteArray::fromStdString("#!/bin/sh\n" + body));
}

// Real processes in a temporary program folder.
TEST_F(LaunchToolTest, RealScriptThroughTheBatchFileLeavesItsMark) {
  WriteScript(work_ + "/mark.sh", "echo \"ran in $(pwd)\" > mark.txt\n");
  // Without a starter argument the platform's own one is used. The ending ".sh" is not one of a
  // program, so the script goes through the batch file.
  const LaunchResult r = LaunchTool(ListOf({{"Mark", "mark.sh", work_, ""}}), 1);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
  // LaunchTool does not wait for the script to finish, so the test waits for the file it writes.
  ASSERT_TRUE(WaitForFile(work_ + "/mark.txt"));
  // The script writes to a relative name, so both the place of the file and its text show that it
  // ran in the work directory.
  EXPECT_EQ(FileBytes(work_ + "/mark.txt"), "ran in " + work_.toStdString() + "\n");
}

TEST_F(LaunchToolTest, RealProgramGetsItsParametersAsArguments) {
  // The script ends each argument with "|", which makes the borders between arguments visible.
  WriteScript(work_ + "/args.bat", "printf '%s|' \"$@\" > args.txt\n");
  const LaunchResult r = LaunchTool(ListOf({{"Args", "args.bat", work_, "one \"two words\" $HOME"}}), 1);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
  ASSERT_TRUE(WaitForFile(work_ + "/args.txt"));
  // The quotes keep "two words" together and are removed, and $HOME arrives as typed because no
  // shell expands it.
  EXPECT_EQ(FileBytes(work_ + "/args.txt"), "one|two words|$HOME|");
}

TEST_F(LaunchToolTest, RealProgramThatCannotStartIsReported) {
  // The ending ".exe" selects the direct start, and no such file exists.
  const LaunchResult r = LaunchTool(ListOf({{"Nothing", "no-such-program.exe", work_, ""}}), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains("Nothing")) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
}

// On POSIX a document or a folder goes to the desktop's opener, which /bin/sh
// can't be: it would say "not found" and open nothing. The first column names
// files made in the work directory: "doc" a plain file, "dir/" a folder,
// "run*" an executable file.
struct RouteCase {
  const char* name;
  const char* made;  // what the work directory holds, see above
  ToolEntry tool;    // WorkDir "WORK" is the work directory, "" the current one
  // One of the names the Recorder uses: "opener" or "batch".
  const char* route;
  const char* path;  // what the opener gets, below the work directory
};
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class ToolRouteTest : public LaunchToolTest, public ::testing::WithParamInterface<RouteCase> {};

// Makes what the case asks for in the work directory, launches the tool with the recorder and
// compares the route taken.
TEST_P(ToolRouteTest, DocumentsAndFoldersGoToTheOpener) {
  const RouteCase& c = GetParam();
  const QString made = QString::fromUtf8(c.made);
  if (made.endsWith('/')) {
    ASSERT_TRUE(QDir().mkpath(work_ + "/" + made));
  } else if (made.endsWith('*')) {
    // The closing "*" only marks the file as executable and is cut off its name.
    testing::WriteExecutable(work_ + "/" + made.chopped(1), "#!/bin/sh\n");
  } else if (!made.isEmpty()) {
    testing::WriteBytes(work_ + "/" + made, "text\n");
  }
  ToolEntry tool = c.tool;
  tool.WorkDir.replace("WORK", work_);
  tool.Params.replace("WORK", work_);
  // With no work directory the tool is looked up in the current one, so that is moved to where the
  // file was made. The path expected below is then the same for both kinds of case.
  if (tool.WorkDir.isEmpty()) ASSERT_TRUE(SetCurrentDirectory(work_, nullptr));
  const LaunchResult r = LaunchTool(ListOf({tool}), 1, recorder_.Starter());
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(recorder_.calls.size(), 1u);
  EXPECT_EQ(recorder_.calls[0].what, c.route);
  // The path is compared only for the opener, as the batch route gets the path of the batch file
  // instead.
  if (std::string(c.route) == "opener") {
    EXPECT_EQ(recorder_.calls[0].first, work_ + "/" + c.path);
    EXPECT_EQ(recorder_.calls[0].folder, work_);
    EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
  }
}

// The opener gets a path that exists, is a folder or a file that can't be executed, and stands
// alone in the command. "Info.txt" qualifies, but with "-x" added it goes to the shell, as do an
// executable file, a command such as "ls -l" and a missing document. A folder given only in the
// parameters still reaches the opener.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolRouteTest,
    ::testing::Values(
        RouteCase{"DocumentInItsWorkDirectory", "Info.txt", {"Doc", "Info.txt", "WORK", ""}, "opener", "Info.txt"},
        RouteCase{"DocumentInTheCurrentDirectory", "Info.txt", {"Doc", "Info.txt", "", ""}, "opener", "Info.txt"},
        RouteCase{"DocumentWithBlanksInItsName",
                  "my notes.txt",
                  {"Doc", "my notes.txt", "WORK", ""},
                  "opener",
                  "my notes.txt"},
        RouteCase{"Folder", "sub dir/", {"Dir", "sub dir", "WORK", ""}, "opener", "sub dir"},
        RouteCase{"FolderInTheParametersAlone", "sub/", {"Dir", "", "", "WORK/sub"}, "opener", "sub"},
        RouteCase{"ExecutableFileStillGoesToTheShell", "run*", {"Run", "run", "WORK", ""}, "batch", ""},
        RouteCase{
            "DocumentWithParametersGoesToTheShell", "Info.txt", {"Doc", "Info.txt", "WORK", "-x"}, "batch", ""},
        RouteCase{"CommandGoesToTheShell", "", {"Ls", "ls", "", "-l"}, "batch", ""},
        RouteCase{"MissingDocumentGoesToTheShell", "", {"Doc", "gone.txt", "WORK", ""}, "batch", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Real processes with a stand-in opener on PATH, which writes each argument
// it gets on a line of opened.txt beside itself and ends with its status.
class RealOpenerTest : public LaunchToolTest {
 protected:
  void SetUp() override {
    LaunchToolTest::SetUp();
    saved_path_ = qgetenv("PATH");
    bin_ = QDir::cleanPath(root_.filePath("bin"));
    ASSERT_TRUE(QDir().mkpath(bin_));
    // The test's folder comes first, so its xdg-open is found before one the system may have; the
    // rest of PATH stays for the tools the scripts use.
    qputenv("PATH", (bin_ + ":" + QString::fromLocal8Bit(saved_path_)).toLocal8Bit());
  }
  void TearDown() override {
    // PATH belongs to the whole process, so it has to be put back or later tests would search a
    // folder that is gone.
    qputenv("PATH", saved_path_);
    LaunchToolTest::TearDown();
  }
  void InstallOpener(int status) {
    WriteScript(bin_ + "/xdg-open",
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"${0%/*}/opened.txt\"\nexit " +
                    std::to_string(status) + "\n");
  }
  QString Opened() const { return bin_ + "/opened.txt"; }

  QByteArray saved_path_;
  QString bin_;
};

TEST_F(RealOpenerTest, DocumentAndFolderReachTheOpenerWithTheirPath) {
  InstallOpener(0);
  testing::WriteBytes(work_ + "/Info.txt", "text\n");
  ASSERT_TRUE(QDir().mkpath(work_ + "/my.folder"));
  for (const QString& name : {QStringLiteral("Info.txt"), QStringLiteral("my.folder")}) {
    // A file left from the document would end the wait for the folder at once, with the wrong path
    // in it.
    QFile::remove(Opened());
    const LaunchResult r = LaunchTool(ListOf({{"Open", name, work_, ""}}), 1);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_TRUE(WaitForFile(Opened())) << name.toStdString();
    // One line means one argument: the path arrives whole despite the blank and the "$" in it.
    EXPECT_EQ(FileBytes(Opened()), (work_ + "/" + name + "\n").toStdString());
    EXPECT_EQ(CurrentDirectory(), home_);
  }
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
}

// The opener is installed and would answer, so the missing opened.txt at the end shows that it was
// not asked.
TEST_F(RealOpenerTest, ExecutableFileAndCommandStillRunInTheShell) {
  InstallOpener(0);
  WriteScript(work_ + "/mark", "echo marked > mark.txt\n");
  ASSERT_TRUE(LaunchTool(ListOf({{"Mark", "mark", work_, ""}}), 1).ok);
  ASSERT_TRUE(WaitForFile(work_ + "/mark.txt"));
  EXPECT_EQ(FileBytes(work_ + "/mark.txt"), "marked\n");
  // For a command the parameters are shell text: the ">" has to work as a redirection. The target
  // is quoted because the work directory has a blank and a "$" in its name.
  const QString said = "said > " + QuoteForBatch(work_ + "/said.txt");
  ASSERT_TRUE(LaunchTool(ListOf({{"Echo", "echo", "", said}}), 1).ok);
  ASSERT_TRUE(WaitForFile(work_ + "/said.txt"));
  EXPECT_EQ(FileBytes(work_ + "/said.txt"), "said\n");
  EXPECT_FALSE(QFile::exists(Opened()));
}

struct FailedStartCase {
  const char* name;
  int opener_status;  // -1: no opener on PATH
  ToolEntry tool;     // WorkDir "WORK" is the work directory
  const char* said;   // the message holds this
};
void PrintTo(const FailedStartCase& c, std::ostream* os) { *os << c.name; }

class FailedStartTest : public RealOpenerTest, public ::testing::WithParamInterface<FailedStartCase> {};

TEST_P(FailedStartTest, IsReported) {
  const FailedStartCase& c = GetParam();
  // Present in each case, so that a failure comes from the opener or the shell and not from a
  // missing document.
  testing::WriteBytes(work_ + "/Info.txt", "text\n");
  if (c.opener_status >= 0) {
    InstallOpener(c.opener_status);
  } else {
    // With the rest of PATH gone, an xdg-open of the system can't be found either. TearDown
    // restores the value.
    qputenv("PATH", bin_.toLocal8Bit());  // holds no xdg-open
  }
  ToolEntry tool = c.tool;
  tool.WorkDir.replace("WORK", work_);
  const LaunchResult r = LaunchTool(ListOf({tool}), 1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(tool.Title)) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains(c.said)) << r.message.toStdString();
  EXPECT_EQ(CurrentDirectory(), home_);
}

// The shell ends with 127 for a command it can't find and with 126 for a file it finds but may not
// execute; Info.txt with a parameter goes to the shell and gives the latter. The 3 is the status
// the installed opener ends with. All these arise after a process was started or looked for, and
// still have to reach the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStartTest,
    ::testing::Values(
        FailedStartCase{"CommandNotFound", 0, {"Nothing", "molvek-no-such-command", "WORK", "a"}, "127"},
        FailedStartCase{"DocumentWithParametersIsNoCommand", 0, {"Doc", "Info.txt", "WORK", "-x"}, "126"},
        FailedStartCase{"OpenerRefuses", 3, {"Doc", "Info.txt", "WORK", ""}, "status 3"},
        FailedStartCase{"NoOpenerOnThePath", -1, {"Doc", "Info.txt", "WORK", ""}, "xdg-open"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameters of a program reach it as a Windows program would read them
// (Tools.rel comes from Windows), and the shell expands nothing in them: a
// program started directly, and an executable file started through the
// batch file, where each is quoted for /bin/sh.
struct ArgumentsCase {
  const char* name;
  const char* file;  // the script: a program (".bat") or an executable file
  QString params;
  std::string received;  // each argument followed by |
};
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class ToolArgumentsTest : public LaunchToolTest, public ::testing::WithParamInterface<ArgumentsCase> {};

// The file name selects the route: "args.bat" is started directly and "args" through the batch
// file. The same parameters have to arrive the same way by both.
TEST_P(ToolArgumentsTest, ReachTheProgramOneByOne) {
  const ArgumentsCase& c = GetParam();
  WriteScript(work_ + "/" + c.file, "printf '%s|' \"$@\" > args.txt\n");
  const LaunchResult r = LaunchTool(ListOf({{"Args", c.file, work_, c.params}}), 1);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_TRUE(WaitForFile(work_ + "/args.txt"));
  EXPECT_EQ(FileBytes(work_ + "/args.txt"), c.received);
  EXPECT_FALSE(QFile::exists(work_ + "/x"));  // nothing ran "touch x"
}

const QString kWindowsRules = QStringLiteral(R"("" a""b "x"y \"z C:\a\ "C:\My Docs\\" "say ""hi""")");
// Begins with "|" because the first argument is empty.
const std::string kWindowsRulesRead = R"(|ab|xy|"z|C:\a\|C:\My Docs\|say "hi"|)";
// Each piece would do something in a shell: expand a variable, run touch, match files or start a
// second command.
const QString kShellCharacters = QStringLiteral(R"($HOME `touch x` $(touch x) *.txt a;touch x "a & b" 'q')");
// Blanks outside double quotes still separate, so the text in backquotes arrives as two arguments.
// Double quotes are removed, but single quotes have no meaning under the Windows rules and stay.
const std::string kShellCharactersRead = R"($HOME|`touch|x`|$(touch|x)|*.txt|a;touch|x|a & b|'q'|)";

// Crosses the two routes with the two parameter texts; the expected result depends on the text
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolArgumentsTest,
    ::testing::Values(ArgumentsCase{"ProgramWindowsRules", "args.bat", kWindowsRules, kWindowsRulesRead},
                      ArgumentsCase{"ProgramShellCharacters", "args.bat", kShellCharacters, kShellCharactersRead},
                      ArgumentsCase{"ExecutableFileWindowsRules", "args", kWindowsRules, kWindowsRulesRead},
                      ArgumentsCase{"ExecutableFileShellCharacters", "args", kShellCharacters,
                                    kShellCharactersRead}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstalledLaunchTest, RealScriptThroughABatchFileOfItsOwn) {
  WriteScript(work_ + "/mark.sh", "echo \"ran in $(pwd)\" > mark.txt\n");
  // The starter is named here because the folders come after it in the argument list.
  const LaunchResult r =
      LaunchTool(ListOf({{"Mark", "mark.sh", work_, ""}}), 1, PlatformToolStarter(), installed_);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_TRUE(WaitForFile(work_ + "/mark.txt"));
  // The batch file lies in the runtime folder, yet the script reports the work directory as the
  // place it ran in.
  EXPECT_EQ(FileBytes(work_ + "/mark.txt"), "ran in " + work_.toStdString() + "\n");
  EXPECT_FALSE(QFile::exists(work_ + "/" + BatchFileName()));
}

}  // namespace
}  // namespace molvek
