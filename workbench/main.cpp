// MOLVEK, the workbench: the main window with the real dialogs and the
// program-wide state of the run.
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/forms/QtDialogs.h"
#include "workbench/tools/language.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Letter case follows the user's locale (the C library's case mapping);
  // Qt sets it on Unix only, so a Windows build would map ASCII alone.
  std::setlocale(LC_CTYPE, "");
  molvek::ProgramState program;
  program.CommandLineWord = molvek::CommandLineWord(QCoreApplication::arguments());

  molvek::QtDialogs dialogs;
  molvek::FFrm window(dialogs, program);
  window.show();
  return app.exec();
}
