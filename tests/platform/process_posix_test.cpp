// StartWatched: what a started program's first moment tells.
#include "platform/process_posix.h"

#include "tests/platform/started_programs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace molvek {
namespace {

using namespace std::chrono_literals;

// One shell command and the verdict expected on it. A program that fails only after the watched
// moment still counts as started.
struct WatchCase {
  const char* name;
  const char* script;  // run by /bin/sh -c
  bool started;
  const char* said;  // the reason holds this, when not started
};
// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class StartWatchedTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(StartWatchedTest, JudgesTheStartByTheFirstMoment) {
  const WatchCase& c = GetParam();
  QElapsedTimer clock;
  clock.start();
  // The 300 ms must stay well below the one-second sleep in the last case, or its exit 3 would
  // fall inside the watched moment.
  const StartResult r = StartWatched(QStringLiteral("/bin/sh"),
                                     {QStringLiteral("-c"), QString::fromUtf8(c.script)}, QString(), 300ms);
  // Waiting for "sleep 5" to end would take 5000 ms and break this bound.
  EXPECT_LT(clock.elapsed(), 3000);  // never waits for the program itself
  EXPECT_EQ(r.ok, c.started) << r.reason.toStdString();
  if (!c.started) EXPECT_TRUE(r.reason.contains(QString::fromUtf8(c.said))) << r.reason.toStdString();
}

// The shell itself gives 127 for a command it can't find. $$ is the shell's own process id, so
// kill ends the watched process and not a child of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartWatchedTest,
    ::testing::Values(WatchCase{"EndsAtOnceWithZero", "exit 0", true, ""},
                      WatchCase{"StillRunningAfterTheMoment", "sleep 5", true, ""},
                      WatchCase{"CommandNotFound", "molvek-no-such-command", false, "status 127"},
                      WatchCase{"OtherStatus", "exit 3", false, "sh ended at once with status 3"},
                      WatchCase{"EndedBySignal", "kill -TERM $$", false, "signal 15"},
                      WatchCase{"FailingAfterTheMomentIsAStart", "sleep 1; exit 3", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartWatched, RunsInItsFolderWithNothingOnStandardInput) {
  QTemporaryDir dir;
  // With nothing on standard input cat ends at once and adds nothing, so the file holds just the
  // line from pwd.
  const StartResult r =
      StartWatched(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("pwd > where.txt; cat >> where.txt")}, dir.path());
  ASSERT_TRUE(r.ok) << r.reason.toStdString();
  ASSERT_TRUE(testing::WaitForFile(dir.filePath("where.txt")));
  QFile where(dir.filePath("where.txt"));
  ASSERT_TRUE(where.open(QIODevice::ReadOnly));
  EXPECT_EQ(where.readAll(), QDir(dir.path()).canonicalPath().toUtf8() + "\n");
}

TEST(StartWatched, MissingProgramOrFolderIsNoStart) {
  QTemporaryDir dir;
  StartResult r = StartWatched(dir.filePath("no-such-program"), {});
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains("no-such-program")) << r.reason.toStdString();
  // /bin/sh exists, so here only the working folder can stop the start, and the reason must name
  // it.
  r = StartWatched(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")},
                   dir.filePath("gone"));
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.reason.contains("gone")) << r.reason.toStdString();
}

}  // namespace
}  // namespace molvek
