// Command lines read back by Windows itself: CommandLineToArgvW, and the C
// runtime of a real child process (as Dirshow reads its path).
#include "platform/command_line.h"
#include "tests/windows/child_process_win.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace molvek {
namespace {

struct ArgumentsCase {
  const char* name;
  std::vector<std::u16string> arguments;
};
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class CommandLineReadBack : public ::testing::TestWithParam<ArgumentsCase> {};

// What `program` quoted with `arguments` splits into, by CommandLineToArgvW.
std::vector<std::u16string> SplitByShell(const std::u16string& line) {
  int count = 0;
  // The casts hold because wchar_t is a 16-bit unit on Windows, as char16_t is.
  wchar_t** words = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(line.c_str()), &count);
  std::vector<std::u16string> split;
  // Word 0 is the program's name, which Windows reads by simpler rules than the arguments, so the
  // copy starts at 1.
  for (int i = 1; i < count; ++i) split.emplace_back(reinterpret_cast<const char16_t*>(words[i]));
  // The pointers and their strings share one block, so a single call frees both, and it has to
  // come after the copies.
  LocalFree(words);
  return split;
}

// Converts to the ANSI code page in two calls: the first has no buffer and returns the size, the
// second fills the string. The length is passed, so no closing zero is counted, and an empty text
// gives an empty string.
std::string Ansi(const std::u16string& text) {
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int n = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

TEST_P(CommandLineReadBack, GivesBackEachArgument) {
  const std::filesystem::path child = testing::ProgramFolder().parent_path() / "tests" / "show_arguments.exe";
  const std::u16string line = WindowsCommandLine(child.u16string(), GetParam().arguments);
  // First the line's text alone is checked, without starting a process.
  EXPECT_EQ(SplitByShell(line), GetParam().arguments);

  std::vector<std::string> ansi;
  std::string expected;
  for (const std::u16string& a : GetParam().arguments) {
    ansi.push_back(Ansi(a));
    // A zero byte after each argument keeps the borders visible: an empty argument, a blank and a
    // tab are expected as five bytes, zero, blank, zero, tab, zero. Joined without it, the empty
    // one would leave no trace.
    expected += ansi.back() + '\0';
  }
  const testing::ChildResult run = testing::RunChild(child, ansi);
  // Stops here if the child didn't run to its end, as its output would then say nothing about the
  // quoting.
  ASSERT_TRUE(run.started && run.finished);
  EXPECT_EQ(run.out, expected);
}

// The arguments are plain ASCII, so the conversion in Ansi loses nothing whatever the locale.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineReadBack,
    ::testing::Values(ArgumentsCase{"plain", {u"C:\\Docs\\report.txt", u"x"}},
                      ArgumentsCase{"folder_with_blanks", {u"C:\\My Docs\\sub folder"}},
                      ArgumentsCase{"closing_backslash", {u"C:\\My Docs\\", u"next"}},
                      ArgumentsCase{"quotes", {u"say \"hi\" \\\"there\\\"", u"\""}},
                      ArgumentsCase{"empty_and_blank", {u"", u" ", u"\t"}},
                      ArgumentsCase{"backslashes_only", {u"\\", u"\\\\", u"\\\\server\\share\\"}},
                      ArgumentsCase{"percent_and_carets", {u"100% ^& | <x>"}}, ArgumentsCase{"no_arguments", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines as a Tools.rel from Windows holds them: our split agrees with the
// system's own (which differs from the C runtime only for "" inside quotes,
// left out here).
class SplitAsWindows : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(SplitAsWindows, AgreesWithCommandLineToArgvW) {
  const std::u16string line = GetParam();
  // SplitByShell drops the first word, while SplitArguments expects a line without a program. The
  // name put in front makes both sides start at the same argument.
  EXPECT_EQ(SplitArguments(line), SplitByShell(u"program.exe " + line));
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitAsWindows,
                         ::testing::Values(u"\"\" a\"\"b \"x\"y \\\"z", u"  a\tb   c ", u"pre\"fix x\"post",
                                           u"C:\\a\\b\\ \\\\server\\x", u"a\\\\\"b c\"", u"a\\\\\\\"b c",
                                           u"\"a\\\\\\\\\" b", u"\"C:\\My Docs\\\\\" next", u"a \"b c"));

}  // namespace
}  // namespace molvek
