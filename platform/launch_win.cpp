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

#include <shellapi.h>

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

LaunchTarget LaunchTargetOf(const QString& /*path: cmd.exe opens documents and reads its parameters*/) {
  return LaunchTarget::kOther;
}

StartResult OpenWithDesktop(const QString& path, const QString& folder) {
  const std::wstring target = QFileInfo(path).absoluteFilePath().replace(u'/', u'\\').toStdWString();
  const std::wstring directory = QString(folder).replace(u'/', u'\\').toStdWString();
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", target.c_str(), nullptr,
                                         directory.empty() ? nullptr : directory.c_str(), SW_SHOWNORMAL);
  // A value above 32 is success; the smaller ones are the shell's reasons.
  if (reinterpret_cast<INT_PTR>(result) > 32) return {true, QString()};
  return {false, QStringLiteral("the shell could not open %1 (error %2)")
                     .arg(QString::fromStdWString(target))
                     .arg(reinterpret_cast<INT_PTR>(result))};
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
