#include "cli/commands.h"
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

namespace molvek::cli::testing {
namespace {

TEST(CliLineModel, CountsLines) {
  EXPECT_EQ(RunCli({"count-lines"}, "a\r\nb\r\n").out, "2\n");
  EXPECT_EQ(RunCli({"count-lines"}, "").out, "0\n");
  EXPECT_EQ(RunCli({"count-lines"}, "a\rbc").out, "2\n");
}

TEST(CliLineModel, GetLineWritesThePieceWithNothingAdded) {
  EXPECT_EQ(RunCli({"get-line", "2"}, "a\r\nb\rc\r\nd").out, "b\rc");
  EXPECT_EQ(RunCli({"get-line", "9"}, "a\r\nb").out, "");
  EXPECT_EQ(RunCli({"get-line", "-1"}, "a\r\nb").out, "a");
  EXPECT_EQ(RunCli({"get-line", "2"}, "caf\xE9\r\nna\xEFve").out, "na\xC3\xAFve");  // Windows-1252 in
}

TEST(CliLineModel, LastIndexOfCountsUtf16Characters) {
  EXPECT_EQ(RunCli({"last-index-of", " "}, "a b c").out, "4\n");
  EXPECT_EQ(RunCli({"last-index-of", "aa"}, "aaa").out, "2\n");
  EXPECT_EQ(RunCli({"last-index-of", "--", "-x"}, "-x-x").out, "3\n");
  EXPECT_EQ(RunCli({"last-index-of", "b"},
                   "\xC3\xA9\xC3\xA9"
                   "b")
                .out,
            "3\n");
}

TEST(CliLineModel, CountersPrintBothCaptions) {
  EXPECT_EQ(RunCli({"counters"}, "abc\r\ndef").out, "L =  8\nNL =  2\n");
  EXPECT_EQ(RunCli({"counters"}, "").out, "L =  0\nNL =  0\n");
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CliUsage, IsRefusedWithOneLineAndStatusTwo) {
  const Result r = RunCli(GetParam().args, "text");
  ExpectUsageLine(r);
}

INSTANTIATE_TEST_SUITE_P(Cases, CliUsage,
                         ::testing::Values(UsageCase{"nothing", {}}, UsageCase{"unknown", {"frobnicate"}},
                                           UsageCase{"missing", {"get-line"}},
                                           UsageCase{"extra", {"count-lines", "x", "y"}},
                                           UsageCase{"not_a_number", {"get-line", "two"}},
                                           UsageCase{"empty_fragment", {"last-index-of", ""}},
                                           UsageCase{"unknown_option", {"count-lines", "--fast"}},
                                           UsageCase{"read_file_without_path", {"read-file"}},
                                           UsageCase{"write_file_with_two_paths", {"write-file", "a", "b"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliHelp, ListsEveryOperation) {
  const Result r = RunCli({"--help"}, "");
  EXPECT_EQ(r.status, kRan);
  for (const char* op : {"count-lines", "get-line", "last-index-of", "counters"}) {
    EXPECT_NE(r.out.find(op), std::string::npos) << op;
  }
  // A build without Qt Core (the Windows cross build) has no file commands.
  const bool has_file_commands = !FileCommands().empty();
  for (const char* op : {"read-file", "write-file"}) {
    EXPECT_EQ(r.out.find(op) != std::string::npos, has_file_commands) << op;
  }
}

// The real program: bytes in and out untouched, the exit statuses.
TEST(CliProgram, RunsAsAProcess) {
  Result r = RunProgram({"get-line", "1"}, "x\ry\nz\r\nw");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "x\ry\nz");
  r = RunProgram({"count-lines"}, std::string(100000, 'a') + "\r\n");
  EXPECT_EQ(r.out, "1\n");
  r = RunProgram({"nope"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nope"), std::string::npos);
}

}  // namespace
}  // namespace molvek::cli::testing

namespace molvek::cli::testing {
namespace {

// count-lines counts in the bytes: the characters after the last CR decide
// the last line, and they depend on the encoding of the whole text.
TEST(CliLineModel, CountLinesAgreesWithTheDecodedText) {
  EXPECT_EQ(RunCli({"count-lines"}, "a\r\xC3\xA9").out, "1\n");          // UTF-8: one character after CR
  EXPECT_EQ(RunCli({"count-lines"}, "a\r\xC3\xA9\xFF").out, "2\n");      // Windows-1252: three
  EXPECT_EQ(RunCli({"count-lines"}, "a\r\xF0\x9F\x98\x80").out, "2\n");  // one astral = two units
  EXPECT_EQ(RunCli({"count-lines"}, "x\ny").out, "1\n");
  EXPECT_EQ(RunCli({"count-lines"}, "\r").out, "1\n");
}

}  // namespace
}  // namespace molvek::cli::testing

#include "platform/codec.h"
#include "workbench/text/lines.h"

#include <random>

namespace molvek::cli::testing {
namespace {

// count-lines reads the bytes without decoding them; on any input it must
// give CountLines of the decoded text, whichever decoding the input takes.
TEST(CliLineModel, CountLinesOfBytesEqualsCountLinesOfTheText) {
  const std::string pieces[] = {"a", "\r", "\n", "\r\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xFF", "\xC3"};
  std::mt19937 rng(20261220);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    for (int k = static_cast<int>(rng() % 8); k > 0; --k) bytes += pieces[rng() % 6];
    if (rng() % 4 == 0) bytes.insert(rng() % (bytes.size() + 1), pieces[6 + rng() % 2]);  // not UTF-8
    const std::string expected = std::to_string(CountLines(DecodeText(bytes))) + "\n";
    ASSERT_EQ(RunCli({"count-lines"}, bytes).out, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace molvek::cli::testing

#include "cli/line_count.h"

namespace molvek::cli::testing {
namespace {

// The count of bytes taken a block at a time, cut anywhere (in a character,
// between CR and LF, into empty blocks), against CountLines of the decoded
// whole; whether the whole is UTF-8 is told as count-lines tells it, and
// matters only where the counter says so.
TEST(CliLineModel, CountsLinesInBlocksAsInTheDecodedWhole) {
  const std::string pieces[] = {"a",    "\r",  "\n", "\r\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                "\xFF", "\xC3"};
  std::mt19937 rng(64);
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    for (int k = static_cast<int>(rng() % 9); k > 0; --k) bytes += pieces[rng() % 7];
    if (rng() % 3 == 0) bytes.insert(rng() % (bytes.size() + 1), pieces[7 + rng() % 2]);  // not UTF-8
    LineCounter counter;
    Utf8BlockCheck utf8;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t size = std::min<std::size_t>(rng() % 5, bytes.size() - at);
      counter.Take(std::string_view(bytes).substr(at, size));
      utf8.Take(std::string_view(bytes).substr(at, size));
      at += size;
    }
    const std::int64_t expected = CountLines(DecodeText(bytes));
    ASSERT_EQ(counter.Finish(utf8.Finish()), expected) << "round " << round;
    if (!counter.DependsOnEncoding()) {
      ASSERT_EQ(counter.Finish(!utf8.Finish()), expected) << "round " << round;
    }
  }
}

// The program reads standard input and a SOURCE file in blocks; a byte that
// is not UTF-8 far behind the first blocks still decides how the last line
// counts: one character of UTF-8 after the last CR, or two of Windows-1252.
TEST(CliProgram, CountsLinesOfBigInputsAsTheDecodedText) {
  std::string lines;
  while (lines.size() < 300000) lines += "caf\xC3\xA9 \xE2\x82\xAC\r\n";
  const std::string utf8 = lines + "\r\xC3\xA9";
  const std::string late_stray = lines + "\xFF\r\xC3\xA9";
  for (const std::string& input : {utf8, late_stray, lines + "x", lines + "\r"}) {
    const std::string expected = std::to_string(CountLines(DecodeText(input))) + "\n";
    EXPECT_EQ(RunProgram({"count-lines"}, input).out, expected);
    EXPECT_EQ(RunCli({"count-lines"}, input).out, expected);
  }
  EXPECT_NE(RunProgram({"count-lines"}, utf8).out, RunProgram({"count-lines"}, late_stray).out);
}

}  // namespace
}  // namespace molvek::cli::testing
