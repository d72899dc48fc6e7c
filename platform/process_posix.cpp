// Programs started with fork and exec rather than QProcess, whose arguments
// go through Qt's own encoding: a folder whose name isn't UTF-8, carried in
// its escaped form (path_text.h), reaches Dirshow as the bytes it is.
#include "platform/process.h"

#include "platform/directory.h"
#include "platform/path_text.h"
#include "platform/process_posix.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// The spawn's own settings: a session of its own (nothing of the workbench's
// terminal), no signal blocked, SIGPIPE as the system gives it.
class SpawnSettings {
 public:
  explicit SpawnSettings(const QByteArray& folder) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions_, folder.constData());
    posix_spawnattr_init(&attributes_);
    sigset_t set;
    sigemptyset(&set);
    posix_spawnattr_setsigmask(&attributes_, &set);
    sigaddset(&set, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &set);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Why a program that ended at once did not start, from its wait status.
QString EndedAtOnce(const QString& program, int status) {
  const QString name = QFileInfo(program).fileName();
  if (WIFSIGNALED(status))
    return QStringLiteral("%1 was ended at once by signal %2").arg(name).arg(WTERMSIG(status));
  const int code = WEXITSTATUS(status);
  QString reason = QStringLiteral("%1 ended at once with status %2").arg(name).arg(code);
  if (code == 127) reason += QStringLiteral(" (the command was not found)");
  if (code == 126) reason += QStringLiteral(" (the command could not be run)");
  return reason;
}

// Waits up to `moment` for `child` to end; its wait status when it did.
std::optional<int> EndWithin(pid_t child, std::chrono::milliseconds moment) {
  const auto deadline = std::chrono::steady_clock::now() + moment;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return status;
    if (ended < 0 && errno != EINTR) return 0;  // no longer ours to watch: taken as started
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void CollectWhenItEnds(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

StartResult StartWatched(const QString& program, const QStringList& arguments, const QString& folder,
                         std::chrono::milliseconds moment) {
  if (!folder.isEmpty() && !IsFolder(folder)) {
    return {false, QStringLiteral("the folder %1 does not exist").arg(folder)};
  }
  std::vector<QByteArray> words{QByteArray::fromStdString(PathBytes(program))};
  for (const QString& argument : arguments) words.push_back(QByteArray::fromStdString(PathBytes(argument)));
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const SpawnSettings settings(QByteArray::fromStdString(PathBytes(folder)));
  pid_t child = 0;
  const int error =
      ::posix_spawn(&child, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ);
  if (error != 0)
    return {false, QStringLiteral("%1: %2").arg(program, QString::fromLocal8Bit(std::strerror(error)))};
  const std::optional<int> status = EndWithin(child, moment);
  if (!status) {
    CollectWhenItEnds(child);
    return {true, QString()};
  }
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 0) return {true, QString()};
  return {false, EndedAtOnce(program, *status)};
}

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
