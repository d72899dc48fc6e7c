// Windows: cmd.exe for the batch file, CreateProcessW for programs, Notepad
// for text files. Programs are named by full path from the system folder, so
// that nothing on the search path or in the current directory stands in for them.
#include "platform/launch.h"

#include "platform/codec.h"

#include <QFileInfo>

#include <string>

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

namespace molvek {
namespace {

QString SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  QString message = n ? QString::fromWCharArray(buffer, static_cast<qsizetype>(n)).trimmed()
                      : QStringLiteral("system error %1").arg(code);
  if (buffer) LocalFree(buffer);
  return message;
}

QString SystemFolder() {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return QStringLiteral("C:\\Windows\\System32");
  return QString::fromWCharArray(buffer, static_cast<qsizetype>(n));
}

// One argument as CommandLineToArgvW and the C runtime read it back.
QString QuoteArgument(const QString& argument) {
  bool plain = !argument.isEmpty();
  for (QChar c : argument) plain = plain && c != u' ' && c != u'\t' && c != u'"';
  if (plain) return argument;
  QString out = QStringLiteral("\"");
  qsizetype backslashes = 0;
  for (QChar c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      out += QString(backslashes * 2 + 1, u'\\') + u'"';
    } else {
      out += QString(backslashes, u'\\') + c;
    }
    backslashes = 0;
  }
  out += QString(backslashes * 2, u'\\') + u'"';
  return out;
}

// CreateProcessW with `command_line`; `application` may be empty, and then
// the first word of the command line is looked up as WinExec does.
StartResult Create(const QString& application, const QString& command_line, const QString& folder,
                   WORD show_window) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = show_window;
  PROCESS_INFORMATION process{};
  const std::wstring app = application.toStdWString();
  std::wstring line = command_line.toStdWString();  // CreateProcessW may write into it
  const std::wstring dir = QFileInfo(folder).absoluteFilePath().replace(u'/', u'\\').toStdWString();
  if (!CreateProcessW(application.isEmpty() ? nullptr : app.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, folder.isEmpty() ? nullptr : dir.c_str(), &startup,
                      &process)) {
    return {false, SystemMessage(GetLastError())};
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {true, QString()};
}

WORD ShowWindowFor(WindowMode mode) { return mode == WindowMode::Minimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL; }

}  // namespace

QString BatchFileName() { return QStringLiteral("temp.bat"); }

std::string BatchFileBytes(const QString& line) {
  const QString text = line + QStringLiteral("\r\n");
  return EncodeText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

QString QuoteForBatch(const QString& path) {
  QString quoted = path;
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));  // a batch file expands %NAME%
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

StartResult StartBatchFile(const QString& batch_path, const QString& folder) {
  const QString cmd = SystemFolder() + QStringLiteral("\\cmd.exe");
  const QString path = QFileInfo(batch_path).absoluteFilePath().replace(u'/', u'\\');
  // /d: no AutoRun commands; /s: the outer quotes go, the quoted path stays.
  const QString line = QuoteArgument(cmd) + QStringLiteral(" /d /s /c \"\"") + path + QStringLiteral("\"\"");
  return Create(cmd, line, folder, SW_SHOWMINIMIZED);
}

StartResult StartProgramLine(const QString& program, const QString& parameters, const QString& folder,
                             WindowMode mode) {
  QString line = program.isEmpty() ? parameters : QuoteArgument(program);
  if (!program.isEmpty() && !parameters.isEmpty()) line += u' ' + parameters;
  if (line.trimmed().isEmpty()) return {false, QStringLiteral("the command line is empty")};
  return Create(QString(), line, folder, ShowWindowFor(mode));
}

StartResult OpenInTextEditor(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile()) return {false, QStringLiteral("the file %1 does not exist").arg(file.absoluteFilePath())};
  const QString notepad = SystemFolder() + QStringLiteral("\\notepad.exe");
  const QString target = file.absoluteFilePath().replace(u'/', u'\\');
  return Create(notepad, QuoteArgument(notepad) + u' ' + QuoteArgument(target), QString(), SW_SHOWNORMAL);
}

}  // namespace molvek
