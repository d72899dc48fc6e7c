// Dirshow.exe as a process on Windows. With DIRSHOW_SHELL_STAND_IN set, it
// writes the ShellExecuteA and MessageBoxA calls it would make instead of
// making them, so the cut and the order of the calls are read exactly; without
// it, the real shell is asked, under a time limit.
#include "tests/windows/child_process_win.h"

#include <gtest/gtest.h>

namespace {

using molvek::testing::ChildOptions;
using molvek::testing::ChildResult;
using molvek::testing::ProgramFolder;
using molvek::testing::RunChild;

std::filesystem::path Dirshow() { return ProgramFolder() / "Dirshow.exe"; }

ChildResult RunWithStandIn(const std::vector<std::string>& arguments, const std::string& shell_result) {
  ChildOptions options;
  options.variable = {L"DIRSHOW_SHELL_STAND_IN", std::wstring(shell_result.begin(), shell_result.end())};
  return RunChild(Dirshow(), arguments, options);
}

// The real shell, with a time limit.
ChildResult RunWithShell(const std::string& path) {
  ChildOptions options;
  options.time_limit_ms = 30000;
  return RunChild(Dirshow(), {path}, options);
}

// The stand-in's lines, as a console program writes them: ended by CR LF.
std::string ShellCall(const std::string& path) {
  return "ShellExecuteA(NULL, \"open\", \"" + path + "\", \"\", NULL, SW_SHOWNORMAL)\r\n";
}
std::string BoxCall(const std::string& path) {
  return "MessageBoxA(NULL, \"" + path + "\", \"Not found\", MB_OK)\r\n";
}

struct CutCase {
  const char* name;
  UINT code_page;  // 0: any
  std::vector<std::string> arguments;
  std::string opened;  // the path given to the shell
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class DirshowCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(DirshowCut, OpensTheCutPath) {
  const CutCase& c = GetParam();
  if (c.code_page != 0 && GetACP() != c.code_page) GTEST_SKIP() << "for code page " << c.code_page;
  const ChildResult run = RunWithStandIn(c.arguments, "42");
  ASSERT_TRUE(run.started && run.finished);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, ShellCall(c.opened));
}

const std::string k300 = "C:\\" + std::string(297, 'a');
const std::string k300Dotted = "C:\\d.e\\" + std::string(293, 'b');
// 0x95 0x5C is one Japanese character (U+8868) whose second byte is a backslash's.
const std::string kKanji = "\x95\x5C";
std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}
std::string Kanji(int n) { return Repeat(kKanji, n); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DirshowCut,
    ::testing::Values(
        CutCase{"file_opens_its_folder", 0, {"C:\\Docs\\report.txt"}, "C:\\Docs\\"},
        CutCase{"folder_without_dot_unchanged", 0, {"C:\\Docs"}, "C:\\Docs"},
        CutCase{"dot_in_a_folder_name", 0, {"C:\\My.Docs\\sub"}, "C:\\My.Docs\\"},
        CutCase{"dot_and_closing_backslash_unchanged", 0, {"C:\\a.b\\"}, "C:\\a.b\\"},
        CutCase{"300_characters_cut_to_255", 0, {k300}, k300.substr(0, 255)},
        CutCase{"300_characters_with_dot_then_to_folder", 0, {k300Dotted}, "C:\\d.e\\"},
        CutCase{"the_dot_beyond_255_is_gone", 0, {k300 + ".txt"}, k300.substr(0, 255)},
        CutCase{"blanks_arrive_as_one_argument", 0, {"C:\\My Docs\\a file.txt"}, "C:\\My Docs\\"},
        CutCase{"further_arguments_ignored", 0, {"C:\\Docs", "C:\\Other.txt"}, "C:\\Docs"},
        CutCase{"no_argument_gives_the_empty_path", 0, {}, ""},
        CutCase{"dot_without_backslash_unchanged", 0, {"report.txt"}, "report.txt"},
        CutCase{"accented_letters_one_byte_each", 1252, {"C:\\Caf\xE9\\men\xFA.txt"}, "C:\\Caf\xE9\\"},
        CutCase{"japanese_second_byte_is_no_backslash", 932, {"C:\\x.y\\" + kKanji}, "C:\\x.y\\"},
        CutCase{"japanese_folder_kept_whole", 932, {"C:\\" + kKanji + "\\a.txt"}, "C:\\" + kKanji + "\\"},
        // Where the ANSI code page is UTF-8, a character is a UTF-8 sequence.
        CutCase{"utf8_code_page_letters_never_split",
                CP_UTF8,
                {"C:\\" + Repeat("\xC3\xA9", 300)},
                "C:\\" + Repeat("\xC3\xA9", 252)},
        CutCase{"utf8_code_page_file_opens_its_folder", CP_UTF8, {"C:\\Caf\xC3\xA9\\a.txt"}, "C:\\Caf\xC3\xA9\\"},
        // 4 + 2 * 150 bytes: the 255th byte is the first half of a character.
        CutCase{"japanese_cut_never_halves_a_character", 932, {"C:\\a" + Kanji(150)}, "C:\\a" + Kanji(125)}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that exists opens as it is, a dot in its name or not; a file in
// it opens the folder.
TEST(DirshowFolders, OpensAnExistingDottedFolderAsItIs) {
  const molvek::testing::ScratchFolder scratch;
  const std::filesystem::path sub = scratch.path() / "my.dir" / "sub";
  std::filesystem::create_directories(sub);
  for (const auto& [argument, opened] :
       std::vector<std::pair<std::string, std::string>>{{sub.string(), sub.string()},
                                                        {(sub.parent_path() / "report.txt").string(),
                                                         sub.parent_path().string() + "\\"}}) {
    const ChildResult run = RunWithStandIn({argument}, "42");
    ASSERT_TRUE(run.started && run.finished);
    EXPECT_EQ(run.out, ShellCall(opened)) << argument;
  }
}

struct ShellResultCase {
  const char* name;
  std::string shell_result;
  bool box;
};
void PrintTo(const ShellResultCase& c, std::ostream* os) { *os << c.name; }

class DirshowRefusal : public ::testing::TestWithParam<ShellResultCase> {};

TEST_P(DirshowRefusal, ShowsTheBoxOnlyWhenTheShellRefusesAndEndsWithZero) {
  const ChildResult run = RunWithStandIn({"C:\\No\\such.txt"}, GetParam().shell_result);
  ASSERT_TRUE(run.started && run.finished);
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, ShellCall("C:\\No\\") + (GetParam().box ? BoxCall("C:\\No\\") : ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, DirshowRefusal,
                         ::testing::Values(ShellResultCase{"file_not_found", "2", true},
                                           ShellResultCase{"no_association", "31", true},
                                           ShellResultCase{"32_is_a_refusal", "32", true},
                                           ShellResultCase{"33_is_success", "33", false},
                                           ShellResultCase{"success", "42", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real shell. Under a headless Wine, opening a folder starts Wine's
// explorer and returns, and the message box for a missing path returns at
// once; on a desktop the box would wait for OK, hence the time limit.
TEST(DirshowShell, OpensAFolderThatExistsAndEndsWithZero) {
  const molvek::testing::ScratchFolder folder;
  const ChildResult run = RunWithShell(folder.path().string());
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.finished) << "Dirshow did not end";
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, "");
}

TEST(DirshowShell, EndsWithZeroOnAMissingPath) {
  const ChildResult run = RunWithShell("C:\\molvek-no-such-folder\\none.txt");
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.finished) << "Dirshow did not end: the message box waits for OK (run headless)";
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_EQ(run.out, "");
}

}  // namespace
