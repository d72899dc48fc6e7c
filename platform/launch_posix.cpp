#include "platform/launch.h"

#include "platform/codec.h"
#include "platform/qt_text.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace molvek {

QString BatchFileName() { return QStringLiteral("temp.sh"); }

std::string BatchFileBytes(const QString& line) { return EncodeText(ToText(line + QLatin1Char('\n'))); }

QString QuoteForBatch(const QString& path) {
  QString quoted = path;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

StartResult StartBatchFile(const QString& batch_path, const QString& folder) {
  return StartDetached(QStringLiteral("/bin/sh"), {batch_path}, folder, WindowMode::kMinimized);
}

StartResult StartProgramLine(const QString& program, const QString& parameters, const QString& folder,
                             WindowMode mode) {
  QStringList arguments = QProcess::splitCommand(parameters);
  QString name = program;
  if (name.isEmpty()) {
    if (arguments.isEmpty()) return {false, QStringLiteral("the command line is empty")};
    name = arguments.takeFirst();
  }
  return StartDetached(name, arguments, folder, mode);
}

StartResult OpenInTextEditor(const QString& path) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    return {false, QStringLiteral("no program to open text files was found (xdg-open is not on the search path)")};
  }
  const QFileInfo file(path);
  if (!file.isFile()) return {false, QStringLiteral("the file %1 does not exist").arg(file.absoluteFilePath())};
  return StartDetached(opener, {file.absoluteFilePath()});
}

}  // namespace molvek
