// The files of the command line opened into the real main window by the path
// main() takes, and `MOLVEK --help` and `--version` run as processes.
#include "platform/qt_text.h"
#include "tests/gui/support/ScriptedDialogs.h"
#include "tests/gui/support/main_window.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/command_line.h"
#include "workbench/forms/FFrm.h"
#include "workbench/pane/Pane.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using molvek::FFrm;

namespace {

void Put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

struct Run {
  int exit_code = -1;
  QByteArray out, err;
};

// The program run with `arguments` and no window system at all: a window
// asked for would make it fail.
Run RunProgram(const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-such"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(MOLVEK_PROGRAM), arguments);
  if (!process.waitForFinished(30000)) process.kill();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
          process.readAllStandardError()};
}

}  // namespace

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void filesAreAppendedInOrderAndTheLastNamesTheWindow();
  void anUnreadableFileGetsTheMessageOfAFailedOpen();
  void theRuleAndTheWindowTogether();
  void versionPrintsWithoutAWindow();
  void helpPrintsWithoutAWindow();

 private:
  [[nodiscard]] QString text1() const { return molvek::ToQString(window_->text1()->text()); }

  molvek::testing::ScriptedDialogs dialogs_;
  molvek::ProgramState program_;
  std::unique_ptr<FFrm> window_;
  std::unique_ptr<QTemporaryDir> dir_;
};

void TestCommandLine::init() {
  dialogs_ = {};
  program_ = molvek::ProgramState();
  dir_ = std::make_unique<QTemporaryDir>();
  window_ = molvek::testing::ShowMainWindow(dialogs_, program_);
  QVERIFY(window_);
}

void TestCommandLine::cleanup() {
  window_.reset();
  dir_.reset();
}

void TestCommandLine::filesAreAppendedInOrderAndTheLastNamesTheWindow() {
  const QString first = dir_->filePath("first.txt");
  const QString second = dir_->filePath("second.txt");
  Put(first, "one\r\n");
  Put(second, "two");
  window_->openFiles({first, second});
  QCOMPARE(text1(), QString("one\r\ntwo\r\n"));
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + second);
  QVERIFY(dialogs_.asked.isEmpty());  // no file dialog: the files were given
}

void TestCommandLine::anUnreadableFileGetsTheMessageOfAFailedOpen() {
  const QString good = dir_->filePath("good.txt");
  const QString bad = dir_->filePath("folder-not-file");
  Put(good, "kept");
  QVERIFY(QDir(dir_->path()).mkdir("folder-not-file"));
  // What File, Open says of the same path.
  dialogs_.file_answers = {bad};
  window_->findChild<QAction*>(QStringLiteral("OpFtx(1)"))->trigger();
  QCOMPARE(dialogs_.Messages().size(), 1);
  const QString open_says = dialogs_.Messages().first();
  dialogs_.asked.clear();

  window_->openFiles({good, bad});
  QCOMPARE(dialogs_.Messages(), QStringList{open_says});
  QCOMPARE(text1(), QString("kept\r\n"));
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + good);  // the failed one changes nothing
}

void TestCommandLine::theRuleAndTheWindowTogether() {
  Put(dir_->filePath("a.txt"), "a");
  const molvek::CommandLine line =
      molvek::ReadCommandLine({"MOLVEK", "esp", "a.txt", "nothing-here.txt"}, QDir(dir_->path()));
  QCOMPARE(line.word, QString("esp nothing-here.txt"));
  window_->openFiles(line.files);
  QCOMPARE(text1(), QString("a\r\n"));
  QCOMPARE(window_->windowTitle(), "MOLVEK: " + dir_->filePath("a.txt"));
}

void TestCommandLine::versionPrintsWithoutAWindow() {
  const Run run = RunProgram({"--version"});
  QCOMPARE(run.exit_code, 0);
  QCOMPARE(QString::fromUtf8(run.out), QString("MOLVEK " MOLVEK_PROJECT_VERSION "\n"));
  QCOMPARE(run.err, QByteArray());
}

void TestCommandLine::helpPrintsWithoutAWindow() {
  const Run run = RunProgram({"--help"});
  QCOMPARE(run.exit_code, 0);
  QVERIFY2(run.out.startsWith("Usage: MOLVEK [FILE...] [WORD]\n"), run.out.constData());
  QVERIFY(run.out.contains("--version"));
  QCOMPARE(run.err, QByteArray());
}

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
