// molvek-text as a Unix tool: --version, OPERATION --help, the text from a
// SOURCE file or '-', '-' for a second input file, and the program's name in
// front of its messages.
#include "cli/commands.h"
#include "cli/completion.h"
#include "generated/version.h"
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

TEST(CliVersion, PrintsTheProjectVersion) {
  ExpectWroteOnly(RunCli({"--version"}, ""), std::string("molvek-text ") + kVersion + "\n");
  const Result r = RunProgram({"--version"}, "");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, std::string("molvek-text ") + kVersion + "\n");
}

// The lines help2man reads: "Usage:" first, a description, and the exit
// statuses in a section of their own at the end.
TEST(CliHelp, HasTheUsageLineADescriptionAndTheExitStatuses) {
  const Result r = RunCli({"--help"}, "");
  ASSERT_EQ(r.status, kRan);
  EXPECT_TRUE(r.out.starts_with("Usage: molvek-text OPERATION")) << r.out;
  const std::size_t statuses = r.out.find("\nExit status:\n  0  ");
  ASSERT_NE(statuses, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  1  nothing found", statuses), std::string::npos);
  EXPECT_NE(r.out.find("\n  2  trouble", statuses), std::string::npos);
  EXPECT_NE(r.out.find("\nOperations:\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n  --version "), std::string::npos);
}

// Every operation answers --help with its own usage and help, wherever
// --help stands among its arguments, and without reading the source.
TEST(CliHelp, EveryOperationHasItsOwnHelp) {
  for (const Command& command : AllCommands()) {
    const std::string name(command.name);
    const Result r = RunCli({name, "--help"}, "");
    EXPECT_EQ(r.status, kRan) << name << ": " << r.err;
    EXPECT_EQ(r.err, "") << name;
    const std::string usage = "Usage: molvek-text " + name + (command.arguments.empty() ? "" : " ");
    EXPECT_TRUE(r.out.starts_with(usage + std::string(command.arguments))) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.find(command.summary) - 1) << r.out;
    EXPECT_NE(r.out.find("\nExit status:\n"), std::string::npos) << name;
    EXPECT_EQ(r.out.find("[SOURCE]") != std::string::npos, command.reads_source) << r.out;
  }
  const std::string options_of_find =
      "Usage: molvek-text find TEXT [--from N] [--match-case] [--whole-word] [--regex] [SOURCE]\n";
  EXPECT_TRUE(RunCli({"find", "x", "--help"}, "").out.starts_with(options_of_find));
  EXPECT_EQ(RunCli({"prefix", "a", "b", "c", "-h"}, "").status, kRan);
}

// After "--", --help is an argument like any other.
TEST(CliHelp, IsAFragmentAfterTheEndOfTheOptions) {
  ExpectWroteOnly(RunCli({"prefix", "--", "--help"}, "a"), "--helpa\r\n");
}

class SourceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance();
    dir_ = fs::temp_directory_path() /
           ("molvek-unix-" + std::to_string(test->random_seed()) + "-" + test->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return Path(name);
  }
  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

struct SourceCase {
  const char* name;
  std::vector<std::string> args;  // "@x" stands for the path of the scratch file x
  std::string input;              // standard input
  int status;
  std::string out;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SourceTable : public SourceFiles, public ::testing::WithParamInterface<SourceCase> {};

// The scratch files: "text" is a Windows-1252 source, "ascii" one of ASCII
// letters (its case doesn't hang on the locale), "second" a second text.
TEST_P(SourceTable, TakesTheTextFromTheSourceFileOrStandardInput) {
  Write("text", "caf\xE9\r\nb");
  Write("ascii", "ab\r\nc");
  Write("second", "1\r\n2");
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) {
    if (a.starts_with("@")) a = Path(a.substr(1));
  }
  const Result r = RunCli(args, GetParam().input);
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceTable,
    ::testing::Values(
        SourceCase{"in_place_from_file", {"upper", "@ascii"}, "ignored", kRan, "AB\r\nC"},
        SourceCase{"answer_then_file", {"prefix", "> ", "@text"}, "ignored", kRan, "> caf\xC3\xA9\r\n> b\r\n"},
        SourceCase{"dash_is_standard_input", {"upper", "-"}, "x\ry", kRan, "X\rY"},
        SourceCase{"answer_then_dash", {"suffix", ";", "-"}, "a\r\nb", kRan, "a;\r\nb;\r\n"},
        SourceCase{"options_around_the_file", {"sort", "@text", "--descending"}, "", kRan, "caf\xC3\xA9\r\nb\r\n"},
        SourceCase{"count_from_file", {"count-lines", "@text"}, "1\r\n2\r\n3\r\n4", kRan, "2\n"},
        SourceCase{"selection_measures_the_file",
                   {"selection-data", "1", "4", "@text"},
                   "",
                   kRan,
                   "Selection: P1 = 1, P2 = 5, L = 4\n"},
        SourceCase{"by_lines_miss_in_file", {"extract-lines-with", "zz", "@text"}, "zz", kNotFound, ""},
        SourceCase{"second_and_source_files",
                   {"interleave", "@second", "@text"},
                   "",
                   kRan,
                   "caf\xC3\xA9\r\n1\r\nb\r\n2\r\n"},
        SourceCase{"second_text_from_standard_input",
                   {"interleave", "-", "@text"},
                   "x",
                   kRan,
                   "caf\xC3\xA9\r\nx\r\nb\r\n"},
        SourceCase{"second_file_then_dash", {"interleave", "@second", "-"}, "x", kRan, "x\r\n1\r\n2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard input holds one text: "-" for the second one leaves the source
// to a SOURCE file, and a usage error says so before anything is read.
TEST(CliSource, StandardInputForBothInputsIsAUsageError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"interleave", "-"}, std::vector<std::string>{"interleave", "-", "-"}}) {
    const Result r = RunCli(args, "a\r\nb");
    ExpectUsageLine(r);
    EXPECT_NE(r.err.find("SOURCE"), std::string::npos) << r.err;
  }
}

TEST_F(SourceFiles, AnUnreadableSourceIsAUsageErrorNamingIt) {
  const std::string missing = Path("no such text");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"upper", missing}, std::vector<std::string>{"prefix", "x", missing},
        std::vector<std::string>{"count-lines", dir_.string()}}) {
    const Result r = RunCli(args, "standard input is not read");
    ExpectUsageLine(r);
    EXPECT_NE(r.err.find("cannot read '" + args.back() + "'"), std::string::npos) << r.err;
  }
}

TEST_F(SourceFiles, TheProgramReadsASourceFile) {
  const Result r = RunProgram({"title-case", Write("t", "one two")}, "ignored");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, "One Two");
}

// Every message on standard error starts with the program's name, in the
// program as in the library.
TEST(CliMessages, StartWithTheProgramName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"frobnicate"},
        std::vector<std::string>{"get-line", "two"}, std::vector<std::string>{"extract-lines-with", "zz"},
        std::vector<std::string>{"find", "zz"}, std::vector<std::string>{"--completion", "fish"}}) {
    const Result r = RunProgram(args, "a\r\nb");
    EXPECT_NE(r.status, kRan);
    EXPECT_TRUE(r.err.starts_with("molvek-text: ")) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// The completion scripts name every operation, and each option of each.
TEST(CliCompletion, ScriptsNameEveryOperationAndOption) {
  for (const char* shell : {"bash", "zsh"}) {
    const Result r = RunCli({"--completion", shell}, "");
    ASSERT_EQ(r.status, kRan) << r.err;
    EXPECT_EQ(r.out, CompletionScript(shell));
    for (const Command& command : AllCommands()) {
      EXPECT_NE(r.out.find(" " + std::string(command.name)), std::string::npos) << shell << " " << command.name;
      for (const OptionSpec& option : command.options) {
        const std::size_t at = r.out.find(std::string(command.name) + ")");
        ASSERT_NE(at, std::string::npos) << shell << " " << command.name;
        EXPECT_NE(r.out.find(option.name, at), std::string::npos) << shell << " " << option.name;
      }
    }
  }
  ExpectUsageLine(RunCli({"--completion"}, ""));
  ExpectUsageLine(RunCli({"--completion", "fish"}, ""));
}

}  // namespace
}  // namespace molvek::cli::testing
