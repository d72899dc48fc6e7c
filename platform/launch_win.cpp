// Windows: cmd.exe for the batch file, CreateProcessW for programs, Notepad
// for text files. Programs are named by full path from the system folder, so
// that nothing on the search path or in the current directory stands in for them.
#include "platform/launch.h"

#include "platform/codec.h"
#include "platform/command_line.h"
#include "platform/process_win.h"
#include "platform/qt_text.h"

#include <QFileInfo>

#include <string>

#include "platform/windows_api.h"

namespace molvek {
namespace {

QString SystemFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return QStringLiteral("C:\\Windows\\System32");
  return QString::fromWCharArray(buffer, static_cast<qsizetype>(n));
}

// The first word of a command line: `program` in double quotes.
QString ProgramWord(const QString& program) {
  return QString::fromStdU16String(WindowsCommandLine(program.toStdU16String(), {}));
}

}  // namespace

QString BatchFileName() { return QStringLiteral("temp.bat"); }

std::string BatchFileBytes(const QString& line) { return EncodeText(ToText(line + QStringLiteral("\r\n"))); }

QString QuoteForBatch(const QString& path) {
  QString quoted = path;
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));  // a batch file expands %NAME%
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

StartResult StartBatchFile(const QString& batch_path, const QString& folder) {
  const QString cmd = SystemFolder() + QStringLiteral("\\cmd.exe");
  const QString path = QFileInfo(batch_path).absoluteFilePath().replace(u'/', u'\\');
  // /d: no AutoRun commands; /s: the outer quotes go, the quoted path stays.
  const QString line = ProgramWord(cmd) + QStringLiteral(" /d /s /c \"\"") + path + QStringLiteral("\"\"");
  return CreateDetachedProcess(cmd, line, folder, WindowMode::kMinimized);
}

StartResult StartProgramLine(const QString& program, const QString& parameters, const QString& folder,
                             WindowMode mode) {
  QString line = program.isEmpty() ? parameters : ProgramWord(program);
  if (!program.isEmpty() && !parameters.isEmpty()) line += u' ' + parameters;
  if (line.trimmed().isEmpty()) return {false, QStringLiteral("the command line is empty")};
  return CreateDetachedProcess(QString(), line, folder, mode);
}

StartResult OpenInTextEditor(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile()) return {false, QStringLiteral("the file %1 does not exist").arg(file.absoluteFilePath())};
  const QString target = file.absoluteFilePath().replace(u'/', u'\\');
  return StartDetached(SystemFolder() + QStringLiteral("\\notepad.exe"), {target});
}

}  // namespace molvek
