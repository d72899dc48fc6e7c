// read-file and write-file run as processes on POSIX: saves that run out of
// room or hit the file-size limit, names that are bytes, files whose size
// says nothing, a file cut short under a running read-file.
#include "platform/codec.h"
#include "tests/cli/cli_support.h"
#include "tests/posix_files.h"
#include "workbench/text/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(MOLVEK_PROGRAM_FOLDER) + "/molvek-text";

using ::molvek::testing::Contents;
using ::molvek::testing::FreeBytes;
using ::molvek::testing::Names;
using ::molvek::testing::OverflowCase;
using ::molvek::testing::Put;
using ::molvek::testing::TinyTmpfs;

// How a process ended: its status, or the signal that ended it.
struct Ended {
  int status = -1;
  int signal = 0;
  std::string err;
};

// molvek-text ARGS with standard input from `input` and output thrown away,
// after `prepare` in the child (a limit, a signal ignored).
template <typename Prepare>
Ended RunWith(const std::vector<std::string>& args, const fs::path& input, const fs::path& err, Prepare prepare) {
  const pid_t child = ::fork();
  if (child == 0) {
    prepare();
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || error < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(error, 2);
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(kProgram.c_str(), argv.data());
    ::_exit(121);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  Ended ended;
  if (WIFEXITED(raw)) ended.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) ended.signal = WTERMSIG(raw);
  ended.err = Contents(err);
  return ended;
}

class CliFilesPosix : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "molvek-cli-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    work_ = dir_ / "work";
    fs::create_directory(work_);
  }
  void TearDown() override {
    tmpfs_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // work/ becomes a tmpfs of `bytes`; false where mounting is not allowed.
  bool MountTmpfs(long bytes) {
    tmpfs_ = std::make_unique<TinyTmpfs>(work_, bytes);
    return tmpfs_->Ok();
  }

  fs::path dir_;   // the input and the error output
  fs::path work_;  // the file saved
  std::unique_ptr<TinyTmpfs> tmpfs_;
};

class WriteFileOverflow : public CliFilesPosix, public ::testing::WithParamInterface<OverflowCase> {
 protected:
  // write-file of `size` bytes over work/old.txt: status 2, one line
  // naming the operation, the path and `reason`, the old file byte for byte.
  template <typename Prepare>
  void ExpectRefused(std::int64_t size, const char* reason, Prepare prepare) {
    const fs::path target = work_ / "old.txt";
    Put(target, kOld);
    Put(dir_ / "in", std::string(static_cast<std::size_t>(size), 'n') + "\r\n");
    const Ended ended = RunWith({"write-file", target.string()}, dir_ / "in", dir_ / "err", prepare);
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.status, kUsage) << ended.err;
    EXPECT_TRUE(
        ended.err.starts_with("molvek-text: write-file: cannot write '" + target.string() + "': " + reason))
        << ended.err;
    EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
    EXPECT_EQ(Contents(target), kOld);
    EXPECT_EQ(Names(work_), std::set<std::string>{"old.txt"});
  }
  const std::string kOld = "old\r\ntext\r\n";
};

TEST_P(WriteFileOverflow, FullDiskKeepsTheOldFile) {
  if (!MountTmpfs(1 << 20)) GTEST_SKIP() << tmpfs_->Error();
  Put(work_ / "old.txt", kOld);
  const std::int64_t room = FreeBytes(work_);
  ASSERT_GT(room, 0);
  // The input ends with CR LF, so write-file adds nothing to it.
  ExpectRefused(room + GetParam().overflow - 2, "No space left", [] {});
}

TEST_P(WriteFileOverflow, FileSizeLimitKeepsTheOldFile) {
  constexpr rlim_t kLimit = 256 << 10;
  ExpectRefused(kLimit + GetParam().overflow - 2, "File too large", [] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriteFileOverflow, ::molvek::testing::OverflowCases(),
                         ::molvek::testing::OverflowCaseName);

// The real program copies the runs between lone CRs in the kernel: lone CRs
// and CR LF pairs on either side of every block boundary, and at the end,
// give what "Open" of the whole file gives.
TEST_F(CliFilesPosix, CopiesRunsBetweenLoneCrsAsOpenGives) {
  for (const std::size_t at : {(256u << 10) - 1, 256u << 10, (512u << 10) + 1, (1u << 20) - 1}) {
    for (const std::string cr : {"\r", "\r\n", "\r\r\n"}) {
      std::string bytes(at, 'a');
      bytes.replace(7, 2, "\xC3\xA9");
      bytes += cr + "middle\rend";
      for (const std::string& file : {bytes, bytes + "\r"}) {
        std::string opened = file;
        PaneTextFromFileInPlace(opened);
        Put(work_ / "in.txt", file);
        const Result r = RunProgram({"read-file", (work_ / "in.txt").string()}, "");
        ASSERT_EQ(r.status, kRan) << r.err;
        ASSERT_EQ(r.out, opened) << at << " " << cr.size() << " " << file.size();
      }
    }
  }
}

// A big file is looked at in parts, one a core: a file of 32 MB and a bit
// is two parts on a machine of two cores or more, the second starting at
// half its size (rounded up). Characters and line ends across that place
// give what "Open" of the whole file gives, and one stray byte there makes
// the whole file Windows-1252.
struct SeamCase {
  const char* name;
  std::string bytes;
  std::size_t before;  // how many of them come before the second part
};
void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class ReadFileSeam : public CliFilesPosix, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(ReadFileSeam, GivesWhatOpenOfTheWholeFileGives) {
  const std::size_t size = (32u << 20) + 1001;
  const std::size_t seam = (size + 1) / 2;
  std::string bytes(size, 'a');
  for (std::size_t at = 98; at + 1 < size; at += 100) bytes.replace(at, 2, "\r\n");
  bytes.replace(seam - 8, 16, std::string(16, 'b'));
  bytes.replace(seam - GetParam().before, GetParam().bytes.size(), GetParam().bytes);
  bytes.replace(1000, 2, "\xC3\xA9");
  std::string opened = RecodeText(bytes);
  PaneTextFromFileInPlace(opened);
  Put(work_ / "big.txt", bytes);
  const Result r = RunProgram({"read-file", (work_ / "big.txt").string()}, "");
  ASSERT_EQ(r.status, kRan) << r.err;
  ASSERT_EQ(r.out.size(), opened.size());
  EXPECT_TRUE(r.out == opened) << "first difference at "
                               << std::mismatch(r.out.begin(), r.out.end(), opened.begin()).first - r.out.begin();
}

INSTANTIATE_TEST_SUITE_P(
    Places, ReadFileSeam,
    ::testing::Values(SeamCase{"two_byte_letter_across", "\xC3\xA9", 1},
                      SeamCase{"three_byte_letter_one_before", "\xE2\x82\xAC", 1},
                      SeamCase{"three_byte_letter_two_before", "\xE2\x82\xAC", 2},
                      SeamCase{"four_byte_letter_three_before", "\xF0\x9F\x98\x80", 3},
                      SeamCase{"letter_starting_the_part", "\xC3\xA9", 0}, SeamCase{"cr_lf_across", "\r\n", 1},
                      SeamCase{"lone_cr_before", "\rx", 1}, SeamCase{"lone_cr_before_a_letter", "\r\xC3\xA9", 1},
                      SeamCase{"cr_cr_lf_across", "\r\r\n", 1}, SeamCase{"stray_byte_before", "\xC3x", 1},
                      SeamCase{"stray_byte_after", "x\xA9", 1},
                      SeamCase{"cut_letter_at_the_seam", "\xE2\x82x", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of /proc says it is empty; read-file gives its text all the same.
TEST(CliFilesPosixRead, ReadsAFileThatSaysItIsEmpty) {
  const Result r = RunProgram({"read-file", "/proc/version"}, "");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_TRUE(r.out.starts_with("Linux version ")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n\r\n")) << r.out;  // its LF stays in the line, which gets CR LF
}

// A name that is not valid UTF-8 is the bytes given, both ways.
TEST_F(CliFilesPosix, PathsAreTheBytesGiven) {
  const std::string read_name = "bad\xffname.txt";
  Put(work_ / read_name, "read me\r\n");
  Result r = RunProgram({"read-file", (work_ / read_name).string()}, "");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, "read me\r\n");

  const std::string write_name = "new\xfe.txt";
  r = RunProgram({"write-file", (work_ / write_name).string()}, "written");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(Names(work_), (std::set<std::string>{read_name, write_name}));
  EXPECT_EQ(Contents(work_ / write_name), "written\r\n");
}

// A big file cut short while read-file writes it into a pipe read slowly:
// the program ends with 0 or 2, never by a signal.
TEST_F(CliFilesPosix, FileCutShortUnderReadFileIsNoCrash) {
  const fs::path big = work_ / "big.txt";
  {
    std::ofstream f(big, std::ios::binary);
    const std::string line = "a line of the big file that is cut short\r\n";
    for (std::size_t size = 0; size < (64u << 20); size += line.size()) f << line;
  }
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(kProgram.c_str(), kProgram.c_str(), "read-file", big.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  ::close(out[1]);
  char buffer[1 << 16];
  std::size_t got = 0;
  while (got < (1u << 20)) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  fs::resize_file(big, 4096);
  while (::read(out[0], buffer, sizeof buffer) > 0) {
  }
  ::close(out[0]);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  ASSERT_FALSE(WIFSIGNALED(raw)) << "ended by signal " << WTERMSIG(raw);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_TRUE(WEXITSTATUS(raw) == kRan || WEXITSTATUS(raw) == kUsage) << WEXITSTATUS(raw);
  EXPECT_GE(got, 1u << 20);
}

}  // namespace
}  // namespace molvek::cli::testing
