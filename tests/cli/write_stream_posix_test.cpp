// write-file from a source that is a regular file (standard input redirected
// from one, or a SOURCE path) reads it a block at a time into the save; a
// pipe, and "-" for standard output, read it whole first. Each way gives the
// same file, byte for byte.
#include "platform/codec.h"
#include "tests/cli/cli_support.h"
#include "tests/posix_files.h"
#include "workbench/text/text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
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
constexpr std::size_t kMb = std::size_t{1} << 20;

class WriteStream : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& bytes) const { ::molvek::testing::Put(dir_ / name, bytes); }
  [[nodiscard]] std::string Get(const std::string& name) const { return ::molvek::testing::Contents(dir_ / name); }
  // Runs a shell command line; its exit status.
  static int Shell(const std::string& line) {
    const int raw = std::system(line.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  const ::molvek::testing::TempFolder folder_{"molvek-write-stream"};
  const fs::path& dir_ = folder_.Path();
};

// Short ASCII lines, exactly `size` bytes.
std::string Filler(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "the quick brown fox jumps over the lazy dog\r\n";
  text.resize(size);
  return text;
}

// `text` with `bytes` put at `at`, over what was there.
std::string With(std::string text, std::size_t at, const std::string& bytes) {
  text.replace(at, bytes.size(), bytes);
  return text;
}

// Where two texts of megabytes first differ, rather than the texts themselves.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size() << ", first differing at "
                                       << at;
}

struct StreamCase {
  const char* name;
  std::string source;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class WriteStreamTable : public WriteStream, public ::testing::WithParamInterface<StreamCase> {};

// What the whole-read path saves (in-process, standard input read whole),
// against the source streamed from a SOURCE file, from standard input
// redirected from the file, and through a pipe; with and without --unix.
TEST_P(WriteStreamTable, SavesWhatTheWholeReadSaves) {
  const std::string& source = GetParam().source;
  Put("in.txt", source);
  for (const bool unix_text : {false, true}) {
    std::vector<std::string> options;
    if (unix_text) options.push_back("--unix");
    const auto args = [&](const std::vector<std::string>& more) {
      std::vector<std::string> all{"write-file"};
      all.insert(all.end(), options.begin(), options.end());
      all.insert(all.end(), more.begin(), more.end());
      return all;
    };
    const std::string what = unix_text ? "--unix" : "plain";
    const Result whole = RunCli(args({"-"}), source);
    ASSERT_EQ(whole.status, kRan) << what << ": " << whole.err;
    if (!unix_text) {
      EXPECT_TRUE(
          SameBytes(whole.out, RecodeText(source) + (SaveAddsLineBreak(std::string_view(source)) ? "\r\n" : "")));
    }

    Put("out.txt", "old text\r\n");
    ExpectWroteOnly(RunCli(args({Path("out.txt"), Path("in.txt")}), "ignored"), "");
    EXPECT_TRUE(SameBytes(Get("out.txt"), whole.out)) << what << ", SOURCE file";

    Put("out.txt", "old text\r\n");
    ExpectWroteOnly(RunProgram(args({Path("out.txt")}), source), "");
    EXPECT_TRUE(SameBytes(Get("out.txt"), whole.out)) << what << ", standard input from a file";

    Put("out.txt", "old text\r\n");
    std::string line = "cat '" + Path("in.txt") + "' | '" + kProgram + "'";
    for (const std::string& a : args({Path("out.txt")})) line += " '" + a + "'";
    ASSERT_EQ(Shell(line), kRan) << what << ", pipe";
    EXPECT_TRUE(SameBytes(Get("out.txt"), whole.out)) << what << ", pipe";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, WriteStreamTable,
    ::testing::Values(
        StreamCase{"empty", ""}, StreamCase{"no_final_break", "one\r\ntwo"},
        StreamCase{"ends_with_crlf", "one\r\ntwo\r\n"}, StreamCase{"ends_with_lone_cr", "one\r\ntwo\r"},
        StreamCase{"lone_crs_and_lfs", "a\rb\r\rc\nd\r\n\n\re"},
        // Characters of two and three bytes across the ends of the first blocks.
        StreamCase{"utf8_over_blocks",
                   With(With(Filler(2 * kMb + 5000), kMb - 1, "\xC3\xA9"), 2 * kMb - 2, "\xE2\x82\xAC")},
        StreamCase{"windows_1252_stray_byte_early", With(Filler(kMb + 700), 3, "caf\xE9")},
        StreamCase{"windows_1252_stray_byte_at_the_second_block", With(Filler(kMb + 700), kMb, "\xE9")},
        StreamCase{"windows_1252_stray_byte_late", With(Filler(2 * kMb + 300), 2 * kMb + 290, "\x80\xFF")},
        StreamCase{"windows_1252_character_cut_at_the_end", Filler(kMb + 5) + "\xC3"},
        StreamCase{"windows_1252_lone_crs_late", With(Filler(kMb + 900), kMb + 10, "\xE9\ra\r\r\n")},
        // A CR LF pair, and a lone CR, across the end of the first block.
        StreamCase{"crlf_across_a_block_end", With(Filler(kMb + 100), kMb - 1, "\r\n")},
        StreamCase{"lone_cr_at_a_block_end", With(Filler(kMb + 100), kMb - 1, "\rx")},
        StreamCase{"windows_1252_crlf_across_a_batch_end",
                   With(With(Filler(3 * kMb), 7, "\xE9"), kMb - 1, "\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard input that stands part way into its file is read from there, also
// when a late byte that isn't UTF-8 makes it read a second time.
TEST_F(WriteStream, StandardInputIsReadFromWhereItStands) {
  const std::string source = With(Filler(kMb + 2000), kMb + 1000, "\xE9");
  Put("in.txt", "skip!" + source);
  const std::string expected = RunCli({"write-file", "-"}, source).out;
  ASSERT_NE(expected, source);  // recoded
  const std::string line = "{ dd bs=5 count=1 of=/dev/null 2>/dev/null; '" + kProgram + "' write-file '" +
                           Path("out.txt") + "'; } < '" + Path("in.txt") + "'";
  ASSERT_EQ(Shell(line), kRan);
  EXPECT_TRUE(SameBytes(Get("out.txt"), expected));
}

// A save of a file onto itself, from standard input or as its SOURCE: as the
// whole-read path, the text read before any of it is written, also where the
// file is written in place (it has a second name) and the recoded text is
// longer than the bytes.
TEST_F(WriteStream, SavesAFileOntoItself) {
  std::string source;
  while (source.size() < 2 * kMb) source += "caf\xE9 \x80 the quick brown fox\r\n";  // a tenth longer recoded
  const std::string expected = RecodeText(source);
  const std::string self = "'" + Path("self.txt") + "'";
  for (const std::string& from : {"< " + self, self}) {
    for (const bool second_name : {false, true}) {
      fs::remove(dir_ / "other name.txt");
      Put("self.txt", source);
      if (second_name) fs::create_hard_link(dir_ / "self.txt", dir_ / "other name.txt");
      // Reading what it has written might never end: a limit on the file's
      // size and on the time stops that.
      ASSERT_EQ(Shell("ulimit -f 20480; timeout 30 '" + kProgram + "' write-file " + self + " " + from), kRan);
      ASSERT_TRUE(SameBytes(Get("self.txt"), expected)) << from << (second_name ? ", in place" : "");
      if (second_name) {
        ASSERT_TRUE(SameBytes(Get("other name.txt"), expected));
      }
    }
  }
}

}  // namespace
}  // namespace molvek::cli::testing
