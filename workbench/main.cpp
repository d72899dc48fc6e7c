// MOLVEK, the workbench: the main window with the real dialogs and the
// program-wide state of the run.
#include "workbench/forms/QtDialogs.h"
#include "workbench/app/ProgramState.h"
#include "workbench/forms/FFrm.h"
#include "workbench/tools/language.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  molvek::ProgramState program;
  program.CommandLineWord = molvek::CommandLineWord(QCoreApplication::arguments());

  molvek::QtDialogs dialogs;
  molvek::FFrm window(dialogs, program);
  window.show();
  return app.exec();
}
