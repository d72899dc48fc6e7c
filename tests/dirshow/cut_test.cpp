/*
 * Runs tables of arguments through CutPath and PathToOpen and compares the one string each
 * returns. CutPath works on the text alone, while PathToOpen also gets a predicate that says which
 * paths are folders, so the tests need no real folders. KeepCharacters, which limits a text by a
 * count, is called directly at the end.
 */
#include "dirshow/cut.h"

#include <gtest/gtest.h>

namespace dirshow {
namespace {

// The name becomes the suffix of the test's name, so it has to be unique within its table and hold
// only letters, digits and underscores.
struct CutCase {
  const char* name;
  std::string argument;
  char separator;
  Characters characters;
  std::string path;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CutCase; without it a failure would dump the struct's raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTable, GivesThePathToOpen) {
  EXPECT_EQ(CutPath(GetParam().argument, GetParam().separator, GetParam().characters), GetParam().path);
}

// Each text is 300 bytes long: 3 + 297, 7 + 293 and 1 + 299. Only the second has a dot, and its
// last separator is the 7th byte, well inside the 255 kept.
const std::string k300 = "C:\\" + std::string(297, 'a');
const std::string k300Dotted = "C:\\d.e\\" + std::string(293, 'b');
const std::string kSlash300 = "/" + std::string(299, 'c');
// 300 two-byte letters: 600 bytes, cut to 255 letters (510 bytes), none split.
std::string Accented(int letters) {
  std::string s;
  for (int i = 0; i < letters; ++i) s += "\xC3\xA9";
  return s;
}

// The length limit comes before the search for a dot: with k300 + ".txt" the dot is lost and 255
// bytes stay, while k300Dotted keeps its dot and shrinks to "C:\d.e\". In the UTF-8 case the slash
// counts as one of the 255 characters, which leaves 254 letters, 509 bytes in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutTable,
    ::testing::Values(
        CutCase{"file_opens_its_folder", "C:\\Docs\\report.txt", '\\', Characters::kBytes, "C:\\Docs\\"},
        CutCase{"folder_without_dot_unchanged", "C:\\Docs", '\\', Characters::kBytes, "C:\\Docs"},
        CutCase{"dot_in_a_folder_name", "C:\\My.Docs\\sub", '\\', Characters::kBytes, "C:\\My.Docs\\"},
        CutCase{"dot_and_closing_separator_unchanged", "C:\\a.b\\", '\\', Characters::kBytes, "C:\\a.b\\"},
        CutCase{"dot_without_separator_unchanged", "report.txt", '\\', Characters::kBytes, "report.txt"},
        CutCase{"drive_and_dotted_name_unchanged", "C:x.txt", '\\', Characters::kBytes, "C:x.txt"},
        CutCase{"empty_argument", "", '\\', Characters::kBytes, ""},
        CutCase{"only_a_dot", ".", '/', Characters::kUtf8, "."},
        CutCase{"300_characters_cut_to_255", k300, '\\', Characters::kBytes, k300.substr(0, 255)},
        CutCase{"300_characters_with_dot_cut_then_to_folder", k300Dotted, '\\', Characters::kBytes, "C:\\d.e\\"},
        CutCase{"the_dot_beyond_255_is_gone", k300 + ".txt", '\\', Characters::kBytes, k300.substr(0, 255)},
        CutCase{"linux_file", "/home/ana/notes.txt", '/', Characters::kUtf8, "/home/ana/"},
        CutCase{"linux_hidden_folder", "/home/ana/.config", '/', Characters::kUtf8, "/home/ana/"},
        CutCase{"linux_folder", "/home/ana/work", '/', Characters::kUtf8, "/home/ana/work"},
        CutCase{"backslash_is_no_separator_on_linux", "/a/b\\c.d", '/', Characters::kUtf8, "/a/"},
        CutCase{"linux_300_characters", kSlash300, '/', Characters::kUtf8, kSlash300.substr(0, 255)},
        CutCase{"utf8_letters_never_split", "/" + Accented(300), '/', Characters::kUtf8, "/" + Accented(254)}),
    [](const auto& info) { return std::string(info.param.name); });

// The folders that exist, for PathToOpen; anything else is not one.
struct OpenCase {
  const char* name;
  std::string argument;
  std::string path;
};
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class PathToOpenTable : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PathToOpenTable, KeepsAnExistingFolderAndCutsTheRest) {
  const auto is_folder = [](const std::string& path) {
    // The last folder is 5 + 250 = 255 characters, exactly what is left of its case's argument.
    // Asked about the uncut argument, the predicate would say no and the result would be "/d.e/".
    return path == "/home/u/my.dir/sub" || path == "/home/u/.config" || path == "/d.e/" + std::string(250, 'f');
  };
  EXPECT_EQ(PathToOpen(GetParam().argument, '/', Characters::kUtf8, {}, is_folder), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathToOpenTable,
    ::testing::Values(OpenCase{"existing_folder_with_a_dot", "/home/u/my.dir/sub", "/home/u/my.dir/sub"},
                      OpenCase{"existing_hidden_folder", "/home/u/.config", "/home/u/.config"},
                      OpenCase{"file_path_with_a_dot", "/home/u/my.dir/notes.txt", "/home/u/my.dir/"},
                      OpenCase{"missing_path_with_a_dot_is_cut", "/home/u/gone.dir/sub", "/home/u/gone.dir/"},
                      OpenCase{"folder_without_a_dot", "/home/u/work", "/home/u/work"},
                      // The folder is judged on the 255 characters kept.
                      OpenCase{"judged_after_the_cut_to_255", "/d.e/" + std::string(250, 'f') + "ghi.txt",
                               "/d.e/" + std::string(250, 'f')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeepCharacters, CountsBytesOrUtf8Sequences) {
  // The accented text is three characters in five bytes, so a limit of 2 keeps four bytes as UTF-8
  // but two as bytes. A limit beyond the end keeps the whole text.
  EXPECT_EQ(KeepCharacters("abc", 2, Characters::kBytes), "ab");
  EXPECT_EQ(KeepCharacters("\xC3\xA9\xC3\xA9x", 2, Characters::kUtf8), "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(KeepCharacters("\xC3\xA9\xC3\xA9x", 2, Characters::kBytes), "\xC3\xA9");
  EXPECT_EQ(KeepCharacters("ab", 5, Characters::kUtf8), "ab");
  EXPECT_EQ(KeepCharacters("ab", 0, Characters::kUtf8), "");
}

}  // namespace
}  // namespace dirshow
