// Programs started with fork and exec rather than QProcess, whose arguments
// go through Qt's own encoding: a folder whose name isn't UTF-8, carried in
// its escaped form (path_text.h), reaches Dirshow as the bytes it is.
#include "platform/process.h"

#include "platform/directory.h"
#include "platform/path_text.h"

#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molvek {
namespace {

// What the started program needs, made before the first fork: the child of
// a program with threads may only make system calls.
struct Start {
  std::string program;
  std::vector<std::string> arguments;  // the program's path first
  std::string folder;                  // empty: the current directory
  std::vector<char*> Argv() {
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
  }
};

void Report(int to, int error) {
  const ssize_t ignored = ::write(to, &error, sizeof error);
  (void)ignored;
}

// In the grandchild: a session of its own, standard input from the null
// device, the folder, then the program; the reason on `report` if any step fails.
[[noreturn]] void BecomeTheProgram(const Start& start, char* const* argv, int report) {
  ::signal(SIGPIPE, SIG_DFL);  // in case this program ignores it
  ::setsid();
  const int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0 && null != STDIN_FILENO) {
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
  if (!start.folder.empty() && ::chdir(start.folder.c_str()) != 0) {
    Report(report, errno);
    ::_exit(127);
  }
  ::execv(start.program.c_str(), argv);
  Report(report, errno);
  ::_exit(127);
}

// Forks twice, so that the program is nobody's child to wait for; gives the
// reason the program could not start, or 0. `report` is closed on exec, so a
// read that ends with nothing means it started.
int StartTwiceRemoved(Start& start) {
  std::vector<char*> argv = start.Argv();
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t middle = ::fork();
  if (middle < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (middle == 0) {
    ::close(report[0]);
    const pid_t program = ::fork();
    if (program == 0) BecomeTheProgram(start, argv.data(), report[1]);
    if (program < 0) Report(report[1], errno);
    ::_exit(0);
  }
  ::close(report[1]);
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

}  // namespace

StartResult StartDetached(const QString& program, const QStringList& arguments, const QString& working_folder,
                          WindowMode /*mode: POSIX programs get no window request*/) {
  if (!working_folder.isEmpty() && !IsFolder(working_folder)) {
    return {false, QStringLiteral("the folder %1 does not exist").arg(ShownPath(working_folder))};
  }
  // A bare name is looked for on the search path, as a shell would.
  const QString found = program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
  if (found.isEmpty()) {
    return {false,
            program + QStringLiteral(": ") + QString::fromLocal8Bit(std::generic_category().message(ENOENT))};
  }
  Start start{PathBytes(found),
              {PathBytes(program)},
              working_folder.isEmpty() ? std::string() : PathBytes(working_folder)};
  for (const QString& argument : arguments) start.arguments.push_back(PathBytes(argument));
  if (const int error = StartTwiceRemoved(start)) {
    return {false, ShownPath(program) + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::generic_category().message(error))};
  }
  return {true, QString()};
}

QString ExecutableSuffix() { return QString(); }

QChar PathSeparator() { return QLatin1Char('/'); }

}  // namespace molvek
