// Sizes past 2^31 bytes on the paths that never hold their source whole:
// `count-lines` of a stream of more than 2^31 lines through a pipe, and
// `read-file` of a sparse file of more than 2 GiB, UTF-8 and Windows-1252.
// A count or an offset kept in 32 bits anywhere on the way shows here.
#include "tests/posix_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(MOLVEK_PROGRAM_FOLDER) + "/molvek-text";
constexpr std::int64_t kTwoGiB = std::int64_t{1} << 31;

// molvek-text ARGS with standard input from `input` (a pipe fed by `feed`
// when `input` is -1) and its standard output given to `take` as it comes.
// Returns the exit status (-1 for a signal).
int RunStreaming(const std::vector<std::string>& args, int input, const std::function<void(int)>& feed,
                 const std::function<void(const char*, std::size_t)>& take) {
  int in_pipe[2] = {-1, -1};
  int out_pipe[2];
  if (input < 0 && ::pipe(in_pipe) != 0) return -2;
  if (::pipe(out_pipe) != 0) return -2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(input < 0 ? in_pipe[0] : input, 0);
    ::dup2(out_pipe[1], 1);
    ::close(out_pipe[0]);
    if (input < 0) ::close(in_pipe[1]);
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(kProgram.c_str(), argv.data());
    ::_exit(121);
  }
  ::close(out_pipe[1]);
  std::thread feeder;
  if (input < 0) {
    ::close(in_pipe[0]);
    ::fcntl(in_pipe[1], F_SETPIPE_SZ, 1 << 20);
    feeder = std::thread([&] {
      feed(in_pipe[1]);
      ::close(in_pipe[1]);
    });
  }
  std::vector<char> buffer(1 << 20);
  for (ssize_t got; (got = ::read(out_pipe[0], buffer.data(), buffer.size())) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    take(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(out_pipe[0]);
  if (feeder.joinable()) feeder.join();
  int raw = 0;
  ::waitpid(child, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Writes `total` bytes of `unit` repeated (total a multiple of its size).
void WriteRepeated(int fd, const std::string& unit, std::int64_t total) {
  std::string block;
  while (block.size() < (std::size_t{1} << 20)) block += unit;
  for (std::int64_t left = total; left > 0;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, std::ssize(block)));
    const ssize_t put = ::write(fd, block.data(), n);
    if (put <= 0) return;  // the reader went away; the status says why
    left -= put;
  }
}

TEST(CliPast2GiB, CountLinesOfMoreThan2To31LinesThroughAPipe) {
  // Empty lines, two bytes each: 2^31 + 5 of them.
  const std::int64_t lines = kTwoGiB + 5;
  std::string out;
  const int status = RunStreaming(
      {"count-lines"}, -1, [&](int fd) { WriteRepeated(fd, "\r\n", 2 * lines); },
      [&](const char* data, std::size_t n) { out.append(data, n); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, std::to_string(lines) + "\n");
}

class SparseFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  // A file of `size` zero bytes with `mark` written at `at`; false where the
  // file system would store the zeros (no holes), so the test is skipped.
  bool MakeSparse(const fs::path& path, std::int64_t size, std::int64_t at, const std::string& mark) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = ::ftruncate(fd, size) == 0 && ::pwrite(fd, mark.data(), mark.size(), at) == std::ssize(mark);
    struct stat st {};
    ok = ok && ::fstat(fd, &st) == 0 && st.st_blocks * 512 < (std::int64_t{1} << 24);
    ::close(fd);
    return ok;
  }

  const ::molvek::testing::TempFolder folder_{"molvek-past-2gib"};
  const fs::path& dir_ = folder_.Path();
};

struct SparseCase {
  const char* name;
  std::string mark;   // written into the file past 2 GiB
  std::string shown;  // what read-file shows of it
};

void PrintTo(const SparseCase& c, std::ostream* os) { *os << c.name; }

class ReadFilePast2GiB : public SparseFile, public ::testing::WithParamInterface<SparseCase> {};

// The output is the file's zeros with the mark where it was, and CR LF at
// the end, the file having no line break of its own at its end.
TEST_P(ReadFilePast2GiB, ShowsTheMarkAtItsOffset) {
  const SparseCase& c = GetParam();
  const std::int64_t size = kTwoGiB + (std::int64_t{3} << 20);
  const std::int64_t at = kTwoGiB + 12345;
  const fs::path file = dir_ / "big.txt";
  if (!MakeSparse(file, size, at, c.mark)) GTEST_SKIP() << "no sparse file here";

  // The output whole is zeros, the shown mark at `at` and CR LF at the end:
  // kept here as the zeros' count past the mark and the bytes that are not zeros.
  const std::int64_t out_size = size - std::ssize(c.mark) + std::ssize(c.shown) + 2;
  std::string expected_rest = c.shown;  // what stands from `at` to the end, zeros left out
  expected_rest += "\r\n";
  const std::vector<char> zeros(1 << 20, 0);
  std::int64_t seen = 0;
  bool zeros_elsewhere = true;
  std::string rest;
  const int status = RunStreaming({"read-file", file.string()}, ::open("/dev/null", O_RDONLY), {},
                                  [&](const char* data, std::size_t n) {
                                    const std::int64_t end = seen + static_cast<std::int64_t>(n);
                                    for (std::int64_t offset = seen; offset < end;) {
                                      const char* p = data + (offset - seen);
                                      const bool in_mark = offset >= at && offset < at + std::ssize(c.shown);
                                      const bool in_tail = offset >= out_size - 2;
                                      if (in_mark || in_tail) {
                                        rest += *p;
                                        ++offset;
                                        continue;
                                      }
                                      // A run of zeros up to the mark, the tail or the chunk's end.
                                      std::int64_t stop = std::min(end, offset < at ? at : out_size - 2);
                                      stop = std::min<std::int64_t>(stop, offset + std::ssize(zeros));
                                      zeros_elsewhere = zeros_elsewhere &&
                                                        std::memcmp(p, zeros.data(),
                                                                    static_cast<std::size_t>(stop - offset)) == 0;
                                      offset = stop;
                                    }
                                    seen = end;
                                  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, out_size);
  EXPECT_EQ(rest, expected_rest);
  EXPECT_TRUE(zeros_elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadFilePast2GiB,
                         ::testing::Values(SparseCase{"Utf8", "x\r\ny\xC3\xA9z", "x\r\ny\xC3\xA9z"},
                                           SparseCase{"LoneCr", "a\rb", "a\r\nb"},
                                           SparseCase{"Windows1252", "x\r\ny\xE9z", "x\r\ny\xC3\xA9z"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek::cli::testing
