#include "platform/process.h"

#include "platform/process_posix.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace molvek {
namespace {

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
  if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
    return {false, QStringLiteral("the folder %1 does not exist").arg(folder)};
  }
  std::vector<QByteArray> words{QFile::encodeName(program)};
  for (const QString& argument : arguments) words.push_back(QFile::encodeName(argument));
  std::vector<char*> argv;
  for (QByteArray& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const SpawnSettings settings(QFile::encodeName(folder));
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
