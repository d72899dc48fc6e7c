#include "platform/process.h"

#include <QFileInfo>
#include <QProcess>

namespace molvek {

StartResult StartDetached(const QString& program, const QStringList& arguments, const QString& working_folder,
                          WindowMode /*mode: POSIX programs get no window request*/) {
  if (!working_folder.isEmpty() && !QFileInfo(working_folder).isDir()) {
    return {false, QStringLiteral("the folder %1 does not exist").arg(working_folder)};
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!working_folder.isEmpty()) process.setWorkingDirectory(working_folder);
  process.setStandardInputFile(QProcess::nullDevice());
  if (!process.startDetached()) return {false, process.errorString()};
  return {true, QString()};
}

QString ExecutableSuffix() { return QString(); }

QChar PathSeparator() { return QLatin1Char('/'); }

}  // namespace molvek
