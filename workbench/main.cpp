// MOLVEK, the workbench: the main window with the real dialogs.
#include "workbench/Dialogs.h"
#include "workbench/ProgramState.h"
#include "workbench/forms/FFrm.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QStringList words = QCoreApplication::arguments();
  words.removeFirst();
  molvek::Program().CommandLineWord = words.join(QLatin1Char(' '));

  molvek::QtDialogs dialogs;
  molvek::FFrm window(dialogs);
  window.show();
  return app.exec();
}
