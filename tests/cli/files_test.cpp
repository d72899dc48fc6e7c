#include "platform/codec.h"
#include "tests/cli/cli_support.h"
#include "workbench/text/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

class Scratch {
 public:
  Scratch()
      : dir_(fs::temp_directory_path() /
             ("molvek-files-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string Read(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
};

struct ReadCase {
  const char* name;
  std::string file;
  std::string out;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadFileTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadFileTable, PrintsWhatOpenAppends) {
  Scratch scratch;
  scratch.Write("in.txt", GetParam().file);
  const Result r = RunCli({"read-file", scratch.Path("in.txt")}, "ignored stdin");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFileTable,
    ::testing::Values(ReadCase{"empty_file", "", ""}, ReadCase{"without_final_break", "a\r\nb", "a\r\nb\r\n"},
                      ReadCase{"lf_lines_stay_in_one_line", "a\nb\n", "a\nb\n\r\n"},
                      ReadCase{"lone_cr_splits", "a\rb", "a\r\nb\r\n"},
                      ReadCase{"empty_line_kept", "a\r\n\r\n", "a\r\n\r\n"},
                      ReadCase{"utf8", "na\xC3\xAFve \xE2\x82\xAC\r\n", "na\xC3\xAFve \xE2\x82\xAC\r\n"},
                      ReadCase{"windows_1252_accents", "caf\xE9 \x80\r\n", "caf\xC3\xA9 \xE2\x82\xAC\r\n"},
                      ReadCase{"invalid_utf8_read_as_1252", "\xC3\x28", "\xC3\x83(\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  std::string source;
  std::string file;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteFileTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFileTable, WritesWhatSaveWrites) {
  Scratch scratch;
  scratch.Write("out.txt", std::string(1000, 'o'));  // replaced, not appended to
  const Result r = RunCli({"write-file", scratch.Path("out.txt")}, GetParam().source);
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(scratch.Read("out.txt"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteFileTable,
                         ::testing::Values(WriteCase{"x_gets_crlf", "x", "x\r\n"},
                                           WriteCase{"empty_gives_0_bytes", "", ""},
                                           WriteCase{"empty_line_survives", "a\r\n\r\n", "a\r\n\r\n"},
                                           WriteCase{"lone_cr_and_lf_kept", "a\rb\nc", "a\rb\nc\r\n"},
                                           WriteCase{"windows_1252_source", "caf\xE9", "caf\xC3\xA9\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --unix: an LF alone also ends a line when reading, and every line ends
// with LF alone when writing; a lone CR stays a character.
struct UnixCase {
  const char* name;
  std::string file;
  std::string read;     // read-file --unix
  std::string written;  // write-file --unix of what read-file gave
};
void PrintTo(const UnixCase& c, std::ostream* os) { *os << c.name; }

class UnixFileTable : public ::testing::TestWithParam<UnixCase> {};

TEST_P(UnixFileTable, ReadsAndWritesUnixText) {
  Scratch scratch;
  scratch.Write("in.txt", GetParam().file);
  const Result read = RunCli({"read-file", "--unix", scratch.Path("in.txt")}, "");
  EXPECT_EQ(read.status, kRan) << read.err;
  EXPECT_EQ(read.out, GetParam().read);
  const Result written = RunCli({"write-file", "--unix", scratch.Path("out.txt")}, read.out);
  EXPECT_EQ(written.status, kRan) << written.err;
  EXPECT_EQ(scratch.Read("out.txt"), GetParam().written);
  // "-" gives on standard output what would be written.
  EXPECT_EQ(RunCli({"write-file", "--unix", "-"}, read.out).out, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnixFileTable,
    ::testing::Values(UnixCase{"empty_file", "", "", ""}, UnixCase{"lf_file", "a\nb\n", "a\r\nb\r\n", "a\nb\n"},
                      UnixCase{"no_final_break", "a\nb", "a\r\nb\r\n", "a\nb\n"},
                      UnixCase{"crlf_file", "a\r\nb\r\n", "a\r\nb\r\n", "a\nb\n"},
                      UnixCase{"mixed", "a\r\nb\nc", "a\r\nb\r\nc\r\n", "a\nb\nc\n"},
                      UnixCase{"lone_cr_kept", "a\rb\n", "a\rb\r\n", "a\rb\n"},
                      UnixCase{"utf8", "caf\xC3\xA9\n\n", "caf\xC3\xA9\r\n\r\n", "caf\xC3\xA9\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliFiles, UnixWriteKeepsThePanesLoneBreaks) {
  EXPECT_EQ(RunCli({"write-file", "--unix", "-"}, "a\nb").out, "a\nb\n");
  EXPECT_EQ(RunCli({"write-file", "--unix", "-"}, "a\r\nb\rc\r\n").out, "a\nb\rc\n");
  EXPECT_EQ(RunCli({"read-file", "--unix", "-"}, "a\nb").out, "a\r\nb\r\n");
}

TEST(CliFiles, RoundTripsByteForByte) {
  Scratch scratch;
  const std::string text = "line one\r\n\r\nwith\nlf \xC3\xA9\r\n";
  ASSERT_EQ(RunCli({"write-file", scratch.Path("t.txt")}, text).status, kRan);
  EXPECT_EQ(scratch.Read("t.txt"), text);
  EXPECT_EQ(RunCli({"read-file", scratch.Path("t.txt")}, "").out, text);
}

// "-" for PATH: standard input for read-file, standard output for write-file.
TEST(CliFiles, DashIsTheStandardStream) {
  ExpectWroteOnly(RunCli({"read-file", "-"}, "a\rb"), "a\r\nb\r\n");
  ExpectWroteOnly(RunCli({"write-file", "-"}, "caf\xE9"), "caf\xC3\xA9\r\n");
}

// write-file takes its text from a SOURCE file too; read-file reads none.
TEST(CliFiles, WriteFileTakesASourceFile) {
  Scratch scratch;
  scratch.Write("in.txt", "x");
  ExpectWroteOnly(RunCli({"write-file", scratch.Path("out.txt"), scratch.Path("in.txt")}, "ignored"), "");
  EXPECT_EQ(scratch.Read("out.txt"), "x\r\n");
  ExpectUsageLine(RunCli({"read-file", scratch.Path("in.txt"), scratch.Path("in.txt")}, ""));
}

// Windows-1252 files longer than the slices they are recoded in, with and
// without a lone CR, give what decoding and encoding the whole file give.
TEST(CliFiles, RecodesALongWindows1252FileAsAWhole) {
  Scratch scratch;
  std::string text;
  for (int i = 0; text.size() < (700u << 10); ++i)
    text += "caf\xE9 \x80 \x9F \xFF line " + std::to_string(i) + "\r\n";
  for (const std::string& bytes : {text, text + "no break at the end", text + "lone\rcr\r\n"}) {
    std::string opened = RecodeText(bytes);
    PaneTextFromFileInPlace(opened);
    scratch.Write("in.txt", bytes);
    EXPECT_EQ(RunCli({"read-file", scratch.Path("in.txt")}, "").out, opened);
    const std::string saved = RecodeText(bytes) + (SaveAddsLineBreak(std::string_view(bytes)) ? "\r\n" : "");
    ASSERT_EQ(RunCli({"write-file", scratch.Path("out.txt")}, bytes).status, kRan);
    EXPECT_EQ(scratch.Read("out.txt"), saved);
    EXPECT_EQ(RunCli({"write-file", "-"}, bytes).out, saved);
  }
}

// A CR on either side of every place near the blocks' ends (64 KB and its
// multiples), and at the ends of the first runs of sixteen and thirty-two
// bytes looked at together, with and without an LF behind it, in UTF-8 and
// in Windows-1252: what "Open" of the whole file appends.
TEST(CliFiles, ReadsLoneCrsWhereverTheyFall) {
  Scratch scratch;
  for (const std::string accent : {"\xC3\xA9", "\xE9"}) {
    const std::size_t kKb = 1024;
    for (const std::size_t at :
         {std::size_t{15}, std::size_t{16}, std::size_t{31}, std::size_t{32}, std::size_t{33}, std::size_t{63},
          64 * kKb - 1, 64 * kKb, 256 * kKb - 2, 256 * kKb - 1, 256 * kKb, 512 * kKb - 1}) {
      for (const std::string after : {"\n", "x", ""}) {
        std::string bytes(at, 'a');
        bytes.replace(10, accent.size(), accent);
        bytes += "\r" + after + "tail";
        std::string opened = RecodeText(bytes);
        PaneTextFromFileInPlace(opened);
        scratch.Write("in.txt", bytes);
        ASSERT_EQ(RunCli({"read-file", scratch.Path("in.txt")}, "").out, opened) << at << " " << after;
      }
    }
  }
}

// Random Windows-1252 files (every byte value, lone CRs and CR LF pairs
// where the blocks and the batches of output end, the recoded text longer
// than the bytes) read and saved as decoding and encoding the whole give.
TEST(CliFiles, RecodesRandomWindows1252FilesAsTheWholeIs) {
  Scratch scratch;
  std::mt19937 rng(1252);
  const std::size_t kKb = 1024;
  for (int round = 0; round < 3; ++round) {
    std::string bytes(1300 * kKb + rng() % kKb, 'a');  // more than a batch of output
    for (char& b : bytes) {
      const unsigned pick = rng() % 16;
      b = static_cast<char>(pick < 6 ? 0x80 + rng() % 128 : pick == 6 ? '\r' : pick == 7 ? '\n' : rng() % 128);
    }
    bytes[rng() % 64] = '\xFF';  // never valid UTF-8
    for (std::size_t edge = 64 * kKb; edge < bytes.size(); edge += 64 * kKb) {
      const std::size_t at = edge - 2 + rng() % 4;
      bytes[at] = '\r';
      bytes[at + 1] = rng() % 2 == 0 ? '\n' : 'x';
    }
    if (round == 1) bytes.back() = '\r';
    std::string opened = RecodeText(bytes);
    PaneTextFromFileInPlace(opened);
    scratch.Write("in.txt", bytes);
    ASSERT_EQ(RunCli({"read-file", scratch.Path("in.txt")}, "").out, opened) << "round " << round;
    ASSERT_EQ(RunCli({"read-file", "-"}, bytes).out, opened) << "round " << round;
    const std::string saved = RecodeText(bytes) + (SaveAddsLineBreak(std::string_view(bytes)) ? "\r\n" : "");
    ASSERT_EQ(RunCli({"write-file", scratch.Path("out.txt")}, bytes).status, kRan);
    ASSERT_EQ(scratch.Read("out.txt"), saved) << "round " << round;
  }
}

// The system's words for a folder that isn't there, when a file is made in it.
#if defined(_WIN32)
constexpr const char* kNoSuchFolder = "";  // Windows and Wine word it differently
#else
constexpr const char* kNoSuchFolder = "No such file";
#endif

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // the second is a name in the scratch folder
  const char* verb;               // "read" or "write"
  const char* reason_part;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CliFileFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CliFileFailure, NamesThePathAndTheReason) {
  Scratch scratch;
  fs::create_directory(scratch.Path("folder"));
  std::vector<std::string> args = GetParam().args;
  args[1] = scratch.Path(args[1]);
  const Result r = RunCli(args, "text");
  EXPECT_EQ(r.status, kUsage);
  EXPECT_EQ(r.out, "");
  // One form for every file: the operation, the path in quotes, the reason.
  const std::string head = "molvek-text: " + args[0] + ": cannot " + GetParam().verb + " '" + args[1] + "': ";
  EXPECT_TRUE(r.err.starts_with(head)) << r.err;
  EXPECT_NE(r.err.find(GetParam().reason_part, head.size()), std::string::npos) << r.err;
  EXPECT_GT(r.err.size(), head.size() + 1) << r.err;  // a reason, then the LF
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_TRUE(fs::is_directory(scratch.Path("folder")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFileFailure,
    ::testing::Values(
        FailureCase{"read_missing", {"read-file", "none.txt"}, "read", "No such file"},
        FailureCase{"read_folder", {"read-file", "folder"}, "read", "folder"},
        FailureCase{"unix_read_missing", {"read-file", "none.txt", "--unix"}, "read", "No such file"},
        FailureCase{"write_onto_folder", {"write-file", "folder"}, "write", "folder"},
        FailureCase{"write_into_missing_folder", {"write-file", "no/such/x.txt"}, "write", kNoSuchFolder},
        FailureCase{"source_missing", {"upper", "none.txt"}, "read", "No such file"},
        FailureCase{"second_file_missing", {"interleave", "none.txt"}, "read", "No such file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliFiles, RunAsAProcess) {
  Scratch scratch;
  const std::string path = scratch.Path("name with blanks 'and quotes'.txt");
  Result r = RunProgram({"write-file", path}, "a\rb");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(scratch.Read("name with blanks 'and quotes'.txt"), "a\rb\r\n");
  r = RunProgram({"read-file", path}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a\r\nb\r\n");
  r = RunProgram({"read-file", scratch.Path("missing")}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace molvek::cli::testing
