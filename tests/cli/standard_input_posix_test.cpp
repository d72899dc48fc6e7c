// Standard input that can't be read, or that shrinks while it is read: the
// built program, with its standard input set up by the shell or by the test.
#include "platform/codec.h"
#include "tests/cli/cli_support.h"
#include "workbench/text/lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("molvek-stdin-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~ScratchFolder() { fs::remove_all(dir_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  [[nodiscard]] fs::path Path(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

struct UnreadableCase {
  const char* name;
  std::vector<std::string> args;  // "VICTIM" stands for the path of a file that must stay as it is
  const char* redirection;
  const char* reason;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableStandardInput : public ::testing::TestWithParam<UnreadableCase> {};

// A read that fails is reported with the operation and the system's reason;
// nothing is written, and no file is replaced.
TEST_P(UnreadableStandardInput, IsReportedAndNothingIsWritten) {
  const UnreadableCase& c = GetParam();
  ScratchFolder scratch;
  const fs::path victim = scratch.Path("victim.txt");
  { std::ofstream(victim, std::ios::binary) << "keep me\r\n"; }
  std::vector<std::string> args = c.args;
  for (std::string& a : args) {
    if (a == "VICTIM") a = victim.string();
  }
  const Result r = RunProgramWithInput(args, c.redirection);
  EXPECT_EQ(r.status, kUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "molvek-text: " + c.args[0] + ": cannot read standard input: " + c.reason + "\n");
  EXPECT_EQ(Slurp(victim), "keep me\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(victim.parent_path()), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, UnreadableStandardInput,
    ::testing::Values(
        UnreadableCase{"upper_of_a_folder", {"upper"}, "< .", "Is a directory"},
        UnreadableCase{"count_of_a_folder", {"count-lines"}, "< /", "Is a directory"},
        UnreadableCase{"save_of_a_folder", {"write-file", "VICTIM"}, "< .", "Is a directory"},
        UnreadableCase{"save_of_a_closed_stream", {"write-file", "VICTIM"}, "<&-", "Bad file descriptor"},
        UnreadableCase{"open_of_a_closed_stream", {"read-file", "-"}, "<&-", "Bad file descriptor"},
        UnreadableCase{"second_text_of_a_folder", {"interleave", "-", "VICTIM"}, "< .", "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writes `megabytes` of short ASCII lines to `path`.
void WriteBigText(const fs::path& path, int megabytes) {
  std::string block;
  while (block.size() < (std::size_t{1} << 20)) block += "the quick brown fox jumps over the lazy dog\r\n";
  block.resize(std::size_t{1} << 20);
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < megabytes; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
}

// `molvek-text OPERATION` with standard input from `input`, output thrown
// away; the file is cut to nothing `delay` after the start. Gives the wait
// status.
int RunWhileTheInputIsCut(const char* operation, const fs::path& input, std::chrono::milliseconds delay) {
  const std::string program = std::string(MOLVEK_PROGRAM_FOLDER) + "/molvek-text";
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
    ::execl(program.c_str(), program.c_str(), operation, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::this_thread::sleep_for(delay);
  fs::resize_file(input, 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// A regular file cut short under a running read gives what was read or an
// error, never a signal.
TEST(StandardInputShrinking, EndsTheRunWithoutASignal) {
  ScratchFolder scratch;
  const fs::path input = scratch.Path("big.txt");
  // upper reads standard input whole, count-lines a block at a time.
  for (const char* operation : {"upper", "count-lines"}) {
    for (const int delay_ms : {0, 2, 5, 10, 20, 40, 80}) {
      WriteBigText(input, 128);
      const int status = RunWhileTheInputIsCut(operation, input, std::chrono::milliseconds(delay_ms));
      ASSERT_FALSE(WIFSIGNALED(status))
          << operation << ": signal " << WTERMSIG(status) << " after " << delay_ms << " ms";
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_TRUE(WEXITSTATUS(status) == kRan || WEXITSTATUS(status) == kUsage) << WEXITSTATUS(status);
    }
  }
}

// count-lines of a pipe, which it reads once, and of a SOURCE file, which it
// may read again to learn whether the whole is UTF-8: a byte that is not,
// far behind the first blocks, makes the one character of UTF-8 after the
// last CR two of Windows-1252, and one line more.
TEST(CountLinesInBlocks, CountsPipesAndFilesAsTheDecodedText) {
  ScratchFolder scratch;
  std::string lines;
  while (lines.size() < 300000) lines += "caf\xC3\xA9 \xE2\x82\xAC\r\n";
  const std::string program = std::string(MOLVEK_PROGRAM_FOLDER) + "/molvek-text";
  std::set<std::string> counts;
  for (const std::string& input : {lines + "\r\xC3\xA9", lines + "\xFF\r\xC3\xA9"}) {
    const std::string expected = std::to_string(CountLines(DecodeText(input))) + "\n";
    const fs::path source = scratch.Path("source.txt");
    const fs::path out = scratch.Path("out.txt");
    { std::ofstream(source, std::ios::binary) << input; }
    const Result from_file = RunProgram({"count-lines", source.string()}, "ignored");
    EXPECT_EQ(from_file.out, expected);
    FILE* pipe = ::popen(("'" + program + "' count-lines > '" + out.string() + "'").c_str(), "w");
    ASSERT_NE(pipe, nullptr);
    std::fwrite(input.data(), 1, input.size(), pipe);
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(Slurp(out), expected);
    counts.insert(expected);
  }
  EXPECT_EQ(counts.size(), 2u);  // the stray byte made the difference
}

}  // namespace
}  // namespace molvek::cli::testing
