// find looks at a source that is a regular file (a SOURCE path, or standard
// input redirected from one) a block at a time before anything else, and
// reads it whole only when it may hold the text: every answer is the one the
// whole read gives, for every option.
#include "tests/cli/cli_support.h"
#include "tests/posix_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(MOLVEK_PROGRAM_FOLDER) + "/molvek-text";
constexpr std::size_t kKb = 1024;

// Short ASCII lines, exactly `size` bytes, with `bytes` put at `at`.
std::string TextWith(std::size_t size, std::size_t at, const std::string& bytes) {
  std::string text;
  while (text.size() < size) text += "the quick brown fox jumps over the lazy dog\r\n";
  text.resize(size);
  text.replace(at, bytes.size(), bytes);
  return text;
}

struct FindCase {
  const char* name;
  std::string source;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindInBlocks : public ::testing::TestWithParam<FindCase> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    ::molvek::testing::Put(dir_ / "in.txt", GetParam().source);
  }
  const ::molvek::testing::TempFolder folder_{"molvek-find-blocks"};
  const fs::path& dir_ = folder_.Path();
};

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The program with standard input through a pipe from the file `in`, which
// it reads whole.
Result RunThroughPipe(const std::vector<std::string>& args, const fs::path& in, const fs::path& dir) {
  std::string line = "cat " + Quote(in.string()) + " | " + Quote(kProgram);
  for (const std::string& a : args) line += " " + Quote(a);
  line += " > " + Quote((dir / "out").string()) + " 2> " + Quote((dir / "err").string());
  const int raw = std::system(line.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ::molvek::testing::Contents(dir / "out"),
          ::molvek::testing::Contents(dir / "err")};
}

void ExpectSameAnswer(const Result& got, const Result& whole, const std::string& what) {
  EXPECT_EQ(got.status, whole.status) << what;
  EXPECT_EQ(got.out, whole.out) << what;
  EXPECT_EQ(got.err, whole.err) << what;
}

// Each key with each option: the SOURCE file, and standard input from the
// file, against standard input read whole; in-process and as a process
// (whose letter case follows the locale).
TEST_P(FindInBlocks, AnswersAsTheWholeRead) {
  const std::string in = (dir_ / "in.txt").string();
  const std::vector<std::vector<std::string>> options = {
      {}, {"--match-case"}, {"--whole-word"}, {"--from", "70000"}, {"--match-case", "--whole-word"}};
  // Across the ends of the first blocks, in either case, with a letter of
  // two bytes cut by the end of a block; and absent.
  for (const std::string key : {"Omega", "omega", "\xC3\x89T\xC3\x89", "quick", "absent text", "dog\r\nthe"}) {
    for (const std::vector<std::string>& option : options) {
      std::vector<std::string> args{"find", key};
      args.insert(args.end(), option.begin(), option.end());
      std::string what = key;
      for (const std::string& o : option) what += " " + o;
      const Result whole = RunCli(args, GetParam().source);
      ASSERT_TRUE(whole.status == kRan || whole.status == kNotFound) << what << ": " << whole.err;
      std::vector<std::string> with_source = args;
      with_source.push_back(in);
      ExpectSameAnswer(RunCli(with_source, "ignored"), whole, what + ", SOURCE file");
      const Result piped = RunThroughPipe(args, in, dir_);
      ASSERT_TRUE(piped.status == kRan || piped.status == kNotFound) << what << ": " << piped.err;
      ExpectSameAnswer(RunProgram(args, GetParam().source), piped, what + ", standard input from a file");
      ExpectSameAnswer(RunProgram(with_source, "ignored"), piped, what + ", SOURCE file of a process");
    }
  }
}

// Standard input that stands part way into its file: a text found there is
// counted from where it stood.
TEST_P(FindInBlocks, ReadsStandardInputFromWhereItStands) {
  const std::string in = (dir_ / "skipped.txt").string();
  ::molvek::testing::Put(in, "omega" + GetParam().source);
  for (const std::string key : {"omega", "dog"}) {
    ::molvek::testing::Put(dir_ / "rest.txt", GetParam().source);
    const Result whole = RunThroughPipe({"find", key}, dir_ / "rest.txt", dir_);
    const std::string out = (dir_ / "out.txt").string();
    const std::string line = "{ dd bs=5 count=1 of=/dev/null 2>/dev/null; '" + kProgram + "' find " + key +
                             " > '" + out + "' 2>/dev/null; } < '" + in + "'";
    const int raw = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), whole.status) << key;
    EXPECT_EQ(::molvek::testing::Contents(out), whole.out) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FindInBlocks,
    ::testing::Values(FindCase{"empty", ""}, FindCase{"short", "Omega \xC3\xA9T\xC3\xA9 omega"},
                      FindCase{"omega_across_the_first_block_end", TextWith(200 * kKb, 64 * kKb - 2, "OMEGA")},
                      FindCase{"letter_cut_by_a_block_end",
                               TextWith(200 * kKb, 64 * kKb - 3, "\xC3\xA9t\xC3\xA9")},
                      FindCase{"found_late", TextWith(300 * kKb, 290 * kKb, "omega")},
                      FindCase{"absent_everywhere", TextWith(300 * kKb, 10, "\xC3\xA9")},
                      FindCase{"windows_1252_late", TextWith(300 * kKb, 290 * kKb, "\xC9T\xC9 Omega")},
                      FindCase{"utf8_cut_at_the_end", TextWith(100 * kKb, 5, "Omega") + "\xC3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek::cli::testing
