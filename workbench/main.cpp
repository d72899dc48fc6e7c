// MOLVEK, the workbench: the main window with the real dialogs and the
// program-wide state of the run, and the files of the command line opened
// into it.
#include "platform/console.h"
#include "workbench/app/ProgramState.h"
#include "workbench/app/command_line.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/QtDialogs.h"

#include <QApplication>
#include <QSettings>

#include <clocale>
#include <cstdio>

namespace {

// The arguments as the C library gives them: enough to see --help or
// --version before any window system is asked for.
QStringList EarlyArguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  return arguments;
}

int Print(const QString& text) {
  molvek::ConnectStandardOutputToConsole();  // Windows starts a windowed program without one
  std::fputs(text.toLocal8Bit().constData(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  switch (molvek::RequestOf(EarlyArguments(argc, argv))) {
    case molvek::CommandLineRequest::kHelp: return Print(molvek::CommandLineHelp());
    case molvek::CommandLineRequest::kVersion: return Print(molvek::VersionText());
    case molvek::CommandLineRequest::kRun: break;
  }
  QApplication app(argc, argv);
  // Matches the window to its desktop entry (Wayland's app id, the task bar's icon).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.molvek.workbench"));
  // Letter case follows the user's locale (the C library's case mapping);
  // Qt sets it on Unix only, so a Windows build would map ASCII alone.
  std::setlocale(LC_CTYPE, "");
  // Read before the main window makes the program's folder the current one.
  const molvek::CommandLine command_line =
      molvek::ReadCommandLine(molvek::ProgramArguments(argc, argv), QDir::current());
  molvek::ProgramState program;
  program.CommandLineWord = command_line.word;
  program.RecentStore = std::make_shared<molvek::SettingsRecentFilesStore>(
      std::make_unique<QSettings>(QStringLiteral("MOLVEK"), QStringLiteral("MOLVEK")));

  molvek::QtDialogs dialogs;
  molvek::FFrm window(dialogs, program);
  window.show();
  window.openFiles(command_line.files);
  return app.exec();
}
