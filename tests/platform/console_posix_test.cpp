// Standard input read whole, in a child process for each case, as the
// program reads it once: a failed read, at the start or part way, is a
// failure with the system's reason; an interrupted one goes on.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molvek {
namespace {

namespace fs = std::filesystem;

// What the child's ReadStandardInput gave: the bytes, or the reason.
struct ChildRead {
  bool ok = false;
  std::string text;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void OnAlarm(int) {}

// Starts a timer whose signal interrupts a blocked read (no SA_RESTART).
void InterruptReadsSoon() {
  struct sigaction action {};
  action.sa_handler = OnAlarm;
  ::sigaction(SIGALRM, &action, nullptr);
  const itimerval timer{{0, 0}, {0, 30000}};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

struct ChildInput {
  int input = -1;                   // the child's standard input; -1: closed
  int parent_end = -1;              // a descriptor the child must not hold (a pipe's writing end)
  bool interrupt = false;           // a signal interrupts the child's read
  std::function<void()> feed = {};  // runs in the parent while the child reads
};

ChildRead ReadInChild(const ChildInput& setup) {
  int report[2];
  if (::pipe(report) != 0) return {false, "no pipe"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    if (setup.parent_end >= 0) ::close(setup.parent_end);
    if (setup.input < 0) {
      ::close(STDIN_FILENO);
    } else {
      ::dup2(setup.input, STDIN_FILENO);
    }
    if (setup.interrupt) InterruptReadsSoon();
    std::string reason;
    const std::optional<std::string_view> bytes = ReadStandardInput(&reason);
    WriteAll(report[1], bytes ? "+" : "-");
    WriteAll(report[1], bytes ? *bytes : reason);
    ::_exit(0);
  }
  ::close(report[1]);
  // A child that stopped reading early must not end the tests with SIGPIPE.
  const auto old_pipe_action = ::signal(SIGPIPE, SIG_IGN);
  if (setup.feed) setup.feed();
  ::signal(SIGPIPE, old_pipe_action);
  std::string got;
  char block[65536];
  for (ssize_t n; (n = ::read(report[0], block, sizeof block)) > 0;)
    got.append(block, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (got.empty() || !WIFEXITED(status)) return {false, "the child ended without an answer"};
  return {got[0] == '+', got.substr(1)};
}

class StandardInput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("molvek-console-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A file of `bytes`, open for reading at `position`.
  int OpenFile(const std::string& bytes, off_t position = 0) {
    const fs::path path = dir_ / "input";
    std::ofstream(path, std::ios::binary) << bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::lseek(fd, position, SEEK_SET);
    return fd;
  }
  fs::path dir_;
};

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + i * 7 % 26);
  return s;
}

TEST_F(StandardInput, ARegularFileIsReadWhole) {
  const std::string bytes = Pattern(3 * 1000 * 1000 + 17);
  const int fd = OpenFile(bytes);
  const ChildRead r = ReadInChild({fd});
  ::close(fd);
  EXPECT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text, bytes);
}

// A file another program has already read from: the rest of it.
TEST_F(StandardInput, ARegularFileIsReadFromWhereItStands) {
  const int fd = OpenFile("skip:the rest", 5);
  const ChildRead r = ReadInChild({fd});
  ::close(fd);
  EXPECT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text, "the rest");
}

TEST_F(StandardInput, APipeIsReadToItsEnd) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5} << 20}) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const std::string bytes = Pattern(size);
    const ChildRead r = ReadInChild({pipe_ends[0], pipe_ends[1], false, [&] {
                                       ::close(pipe_ends[0]);
                                       WriteAll(pipe_ends[1], bytes);
                                       ::close(pipe_ends[1]);
                                     }});
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.text.size(), size);
    EXPECT_EQ(r.text, bytes);
  }
}

// A signal that interrupts a read waiting for more does not end the input.
TEST_F(StandardInput, AnInterruptedReadIsTriedAgain) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const ChildRead r = ReadInChild({pipe_ends[0], pipe_ends[1], true, [&] {
                                     ::close(pipe_ends[0]);
                                     WriteAll(pipe_ends[1], "before ");
                                     std::this_thread::sleep_for(std::chrono::milliseconds(150));
                                     WriteAll(pipe_ends[1], "after");
                                     ::close(pipe_ends[1]);
                                   }});
  EXPECT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text, "before after");
}

TEST_F(StandardInput, AFolderIsAFailure) {
  const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
  const ChildRead r = ReadInChild({fd});
  ::close(fd);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text, "Is a directory");
}

TEST_F(StandardInput, AClosedStreamIsAFailure) {
  const ChildRead r = ReadInChild({-1});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text, "Bad file descriptor");
}

// A terminal that hangs up after some lines: the lines came, then the read
// failed, which is a failure and not the end of a shorter input.
TEST_F(StandardInput, AReadThatFailsPartWayIsAFailure) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int far_end = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(far_end, 0);
  WriteAll(far_end, "typed line\n");
  ::close(far_end);
  const ChildRead r = ReadInChild({terminal});
  ::close(terminal);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text, "Input/output error");
}

}  // namespace
}  // namespace molvek
