// Starting programs on Windows: CreateProcessW with a command line quoted
// for the program's C runtime (command_line.h), a new console for console
// programs (Dirshow), and the window mode as the first show request.
#include "platform/process_win.h"

#include "platform/command_line.h"

#include <QDir>
#include <QFileInfo>

#include <string>
#include <vector>

#include "platform/windows_api.h"

namespace molvek {
namespace {

QString SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  QString message = n ? QString::fromWCharArray(buffer, static_cast<qsizetype>(n)).trimmed()
                      : QStringLiteral("system error %1").arg(code);
  if (buffer) LocalFree(buffer);
  return message;
}

std::wstring Wide(const QString& s) { return s.toStdWString(); }

// A program named with a folder is started from exactly that file; a bare
// name is looked up as CreateProcess does (the program's folder, the system
// folders, PATH).
bool NamesAFolder(const QString& program) {
  return program.contains(u'\\') || program.contains(u'/') || program.contains(u':');
}

}  // namespace

StartResult CreateDetachedProcess(const QString& application, const QString& command_line, const QString& folder,
                                  WindowMode mode) {
  const std::wstring app = Wide(application);
  std::wstring line = Wide(command_line);  // CreateProcessW may write into it
  const std::wstring dir = Wide(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = mode == WindowMode::kMinimized ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // A console program gets a console of its own rather than none or ours;
  // no handle is inherited, and nobody waits for it.
  if (!CreateProcessW(application.isEmpty() ? nullptr : app.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | CREATE_DEFAULT_ERROR_MODE, nullptr,
                      folder.isEmpty() ? nullptr : dir.c_str(), &startup, &process)) {
    return {false, SystemMessage(GetLastError())};
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {true, QString()};
}

StartResult StartDetached(const QString& program, const QStringList& arguments, const QString& working_folder,
                          WindowMode mode) {
  if (!working_folder.isEmpty() && !QFileInfo(working_folder).isDir()) {
    return {false, QStringLiteral("the folder %1 does not exist").arg(working_folder)};
  }
  const bool names_a_folder = NamesAFolder(program);
  const QString native_program =
      names_a_folder ? QDir::toNativeSeparators(QFileInfo(program).absoluteFilePath()) : program;
  std::vector<std::u16string> words;
  words.reserve(static_cast<std::size_t>(arguments.size()));
  for (const QString& argument : arguments) words.push_back(argument.toStdU16String());
  const QString line = QString::fromStdU16String(WindowsCommandLine(native_program.toStdU16String(), words));
  return CreateDetachedProcess(names_a_folder ? native_program : QString(), line, working_folder, mode);
}

QString ExecutableSuffix() { return QStringLiteral(".exe"); }

QChar PathSeparator() { return QLatin1Char('\\'); }

}  // namespace molvek
