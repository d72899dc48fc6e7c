/*
 * Turns a launch request into a program and a list of arguments: /bin/sh for a batch file,
 * xdg-open for a document, or the user's own program. The first two go through StartWatched, so
 * that an early failure is reported. A program line goes to StartDetached once its text has been
 * split.
 */
#include "platform/launch.h"

#include "platform/codec.h"
#include "platform/command_line.h"
#include "platform/process_posix.h"
#include "platform/qt_text.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace molvek {
namespace {

// The desktop's opener on the search path, or empty.
QString DesktopOpener() { return QStandardPaths::findExecutable(QStringLiteral("xdg-open")); }

QString NoOpener(const QString& what) {
  return QStringLiteral("no program to open %1 was found (xdg-open is not on the search path)").arg(what);
}

}  // namespace

QString BatchFileName() { return QStringLiteral("temp.sh"); }

std::string BatchFileBytes(const QString& line) { return EncodeText(ToText(line + QLatin1Char('\n'))); }

// Within single quotes the shell expands nothing, so $ and backslashes stay as they are; a quote
// in the path closes the word, adds an escaped quote and opens it again.
QString QuoteForBatch(const QString& path) {
  QString quoted = path;
  quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

LaunchTarget LaunchTargetOf(const QString& path) {
  if (path.isEmpty()) return LaunchTarget::kOther;
  const QFileInfo target(path);
  // Folders are sorted out first, since they usually carry the execute permission too.
  if (target.isDir()) return LaunchTarget::kDocument;
  if (!target.isFile()) return LaunchTarget::kOther;
  return target.isExecutable() ? LaunchTarget::kProgramFile : LaunchTarget::kDocument;
}

StartResult OpenWithDesktop(const QString& path, const QString& folder) {
  const QString opener = DesktopOpener();
  if (opener.isEmpty()) return {false, NoOpener(QStringLiteral("documents and folders"))};
  // Made absolute here, because the opener runs in `folder` and would look for a relative path
  // there.
  return StartWatched(opener, {QFileInfo(path).absoluteFilePath()}, folder);
}

StartResult StartBatchFile(const QString& batch_path, const QString& folder) {
  // The shell reads the file as a script, so it needs no execute permission; a relative
  // `batch_path` is looked for in `folder`.
  return StartWatched(QStringLiteral("/bin/sh"), {batch_path}, folder);
}

StartResult StartProgramLine(const QString& program, const QString& parameters, const QString& folder,
                             WindowMode mode) {
  QStringList arguments;
  for (const std::u16string& argument : SplitArguments(parameters.toStdU16String())) {
    arguments.push_back(QString::fromStdU16String(argument));
  }
  QString name = program;
  if (name.isEmpty()) {
    if (arguments.isEmpty()) return {false, QStringLiteral("the command line is empty")};
    // With no program given, the parameters "viewer a.png" start viewer with the one argument
    // a.png.
    name = arguments.takeFirst();
  }
  return StartDetached(name, arguments, folder, mode);
}

StartResult OpenInTextEditor(const QString& path) {
  // Tested before the file is looked at, and here as well as in OpenWithDesktop, so that the
  // message speaks of text files.
  if (DesktopOpener().isEmpty()) return {false, NoOpener(QStringLiteral("text files"))};
  const QFileInfo file(path);
  if (!file.isFile()) return {false, QStringLiteral("the file %1 does not exist").arg(file.absoluteFilePath())};
  return OpenWithDesktop(file.absoluteFilePath(), QString());
}

}  // namespace molvek
