/*
 * Tests the rules behind a file dialog as plain functions and one small class, without opening a
 * dialog. Tables cover the filter patterns, the names allowed for a new folder and the way back
 * from the File box's text to a path. ParseFilePatterns must accept a filter before
 * MatchesFilePatterns can use its patterns. VisitedFolders is the only part with state, so its
 * tests depend on the order of the calls.
 */
#include "workbench/app/file_dialog_rules.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

namespace molvek {
namespace {

struct FilterCase {
  const char* name;
  const char* filter;
  bool valid;
  // Must keep the order of kNames, because the test gathers its matches in that order and compares
  // the two lists whole.
  std::vector<const char*> listed;  // of the names below, those the filter lists
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// The mix of capitals, a name without a dot and one with a second ending shows that case is
// ignored and that a pattern must cover the whole name: "*.txt" does not list "e.txt.bak".
const std::vector<const char*> kNames = {"a.txt", "B.TXT", "c.rtf", "d.doc", "README", "e.txt.bak"};

class FilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTable, ListsTheMatchingFiles) {
  const auto patterns = ParseFilePatterns(QString::fromUtf8(GetParam().filter));
  ASSERT_EQ(patterns.has_value(), GetParam().valid);
  // A refused filter has no patterns to dereference; its refusal was already checked above.
  if (!patterns) return;
  std::vector<std::string> listed;
  for (const char* name : kNames) {
    if (MatchesFilePatterns(QString::fromUtf8(name), *patterns)) listed.emplace_back(name);
  }
  EXPECT_EQ(listed, std::vector<std::string>(GetParam().listed.begin(), GetParam().listed.end()));
}

// A filter is split at semicolons, blanks around a part are dropped and empty parts skipped: "
// *.rtf ; ;*.doc;" leaves "*.rtf" and "*.doc". One bad part refuses the whole filter, as in
// "*.txt;*.[r". A filter that matches nothing, such as "*.t", is still valid, which is not the
// same as refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTable,
    ::testing::Values(FilterCase{"star_dot_star_lists_all", "*.*", true, kNames},
                      FilterCase{"star_lists_all", "*", true, kNames},
                      FilterCase{"one_pattern_ignores_case", "*.txt", true, {"a.txt", "B.TXT"}},
                      FilterCase{"two_patterns", "*.txt;*.rtf", true, {"a.txt", "B.TXT", "c.rtf"}},
                      FilterCase{"blanks_and_empty_parts", " *.rtf ; ;*.doc;", true, {"c.rtf", "d.doc"}},
                      FilterCase{"name_star_also_without_dot", "readme.*", true, {"README"}},
                      FilterCase{"question_mark", "?.doc", true, {"d.doc"}},
                      FilterCase{"half_typed_matches_nothing", "*.t", true, {}},
                      FilterCase{"unclosed_bracket_refused", "*.txt;*.[r", false, {}},
                      FilterCase{"separator_refused", "sub/*.txt", false, {}},
                      FilterCase{"empty_refused", "", false, {}},
                      FilterCase{"only_semicolons_refused", " ; ", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A separator is added only where the folder doesn't end in one, so the root gives "/etc" and not
// "//etc". An empty name leaves the folder with a closing separator.
TEST(JoinPath, AddsOneSeparator) {
  EXPECT_EQ(JoinPath("/home/ana", "a.txt"), "/home/ana/a.txt");
  EXPECT_EQ(JoinPath("/", "etc"), "/etc");
  EXPECT_EQ(JoinPath("/home/ana/", "x"), "/home/ana/x");
  EXPECT_EQ(JoinPath("/home/ana", ""), "/home/ana/");
}

// The walk of the dialog's Back: A (start), B, C; Back to B; D stored at 4;
// then Backs go C, B, A, and one more finds nothing. The list keeps its four
// entries: the next visit goes after D.
TEST(VisitedFolders, BackWalksTheStoredOrder) {
  VisitedFolders v;
  v.Restart("A");
  EXPECT_FALSE(v.CanGoBack());
  v.Visit("B");
  v.Visit("C");
  EXPECT_TRUE(v.CanGoBack());
  EXPECT_EQ(v.Back(), std::optional<QString>("B"));
  // A visit after Back cuts nothing off, unlike a web browser's history: the list becomes A, B, C,
  // D, so the next Back gives C, although Back had already left it.
  v.Visit("D");
  std::vector<QString> backs;
  while (auto folder = v.Back()) backs.push_back(*folder);
  EXPECT_EQ(backs, (std::vector<QString>{"C", "B", "A"}));
  EXPECT_FALSE(v.CanGoBack());
  v.Visit("E");
  EXPECT_EQ(v.Back(), std::optional<QString>("D"));
}

// The list is A, B, B, so the first Back goes from one B to the other and only the second reaches
// A. Restart leaves the new folder as the sole entry, with nothing before it to go back to.
TEST(VisitedFolders, SameFolderTwiceIsStoredTwiceAndRestartForgets) {
  VisitedFolders v;
  v.Restart("A");
  v.Visit("B");
  v.Visit("B");
  EXPECT_EQ(v.Back(), std::optional<QString>("B"));
  EXPECT_EQ(v.Back(), std::optional<QString>("A"));
  v.Restart("S");
  EXPECT_EQ(v.Back(), std::nullopt);
  v.Visit("T");
  EXPECT_EQ(v.Back(), std::optional<QString>("S"));
  EXPECT_EQ(v.Back(), std::nullopt);
}

// A new folder's name names one folder inside the dialog's own: "." and ".."
// name folders that exist already, and a separator would reach elsewhere.
struct FolderNameCase {
  const char* name;
  const char* typed;
  bool folder_name;
};
void PrintTo(const FolderNameCase& c, std::ostream* os) { *os << c.name; }

class FolderNameTable : public ::testing::TestWithParam<FolderNameCase> {};

TEST_P(FolderNameTable, TakesOnlyTheNameOfOneFolder) {
  EXPECT_EQ(IsFolderName(QString::fromUtf8(GetParam().typed)), GetParam().folder_name);
}

// Only the exact names "." and ".." are refused for their dots, so "..." and "a..b" pass. A single
// blank passes too: the name is not trimmed before the check for emptiness.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderNameTable,
    ::testing::Values(FolderNameCase{"empty", "", false}, FolderNameCase{"dot", ".", false},
                      FolderNameCase{"two_dots", "..", false}, FolderNameCase{"into_a_subfolder", "B/new", false},
                      FolderNameCase{"into_the_parent", "../new", false},
                      FolderNameCase{"from_the_root", "/tmp/new", false},
                      FolderNameCase{"closing_separator", "new/", false},
                      FolderNameCase{"plain", "Nova carpeta", true}, FolderNameCase{"three_dots", "...", true},
                      FolderNameCase{"hidden", ".config", true}, FolderNameCase{"dots_inside", "a..b", true},
                      FolderNameCase{"blank", " ", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the platform's separator is "/", a backslash is an ordinary character of a name.
TEST(FolderName, BackslashIsASeparatorOnlyWhereItIsThePlatforms) {
  EXPECT_EQ(IsFolderName(QStringLiteral("a\\b")), QDir::separator() != u'\\');
}

struct FileBoxCase {
  const char* name;
  // May hold lone surrogates standing for bytes that are not UTF-8, which is why the strings are
  // compared as UTF-16 units and not as UTF-8.
  std::u16string path;  // what the dialog put in the File box
  std::u16string text;  // the box's text when OK is pressed
  std::u16string chosen;
};
void PrintTo(const FileBoxCase& c, std::ostream* os) { *os << c.name; }

class FileBoxTable : public ::testing::TestWithParam<FileBoxCase> {};

// U+DCFE is the escape of the byte 0xFE in "d\xFEir", shown as U+FFFD.
TEST_P(FileBoxTable, KeepsTheBytesOfWhatWasShown) {
  const FileBoxCase& c = GetParam();
  EXPECT_EQ(
      PathOfFileBoxText(QString::fromStdU16String(c.text), QString::fromStdU16String(c.path)).toStdU16String(),
      c.chosen);
}

// In "a_name_typed_after_it" the text begins with the shown form of the path, so that part gets
// the path's own units back and "/new.txt" is kept as typed. In
// "a_real_replacement_character_stays" two characters look alike in the box, but only the second
// stood for a byte, and only it turns back into U+DC80. In "typed_anew" the text no longer follows
// the path, so its U+FFFD is plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileBoxTable,
    ::testing::Values(FileBoxCase{"as_shown", u"/t/d\xDCFEir", u"/t/d\xFFFDir", u"/t/d\xDCFEir"},
                      FileBoxCase{"a_name_typed_after_it", u"/t/d\xDCFEir", u"/t/d\xFFFDir/new.txt",
                                  u"/t/d\xDCFEir/new.txt"},
                      FileBoxCase{"cut_before_the_bad_byte", u"/t/d\xDCFEir", u"/t/dx", u"/t/dx"},
                      FileBoxCase{"a_typed_replacement_character_is_text", u"/t/a", u"/t/a\xFFFD", u"/t/a\xFFFD"},
                      FileBoxCase{"a_real_replacement_character_stays", u"/t/\xFFFD\xDC80", u"/t/\xFFFD\xFFFD",
                                  u"/t/\xFFFD\xDC80"},
                      FileBoxCase{"typed_anew", u"/t/d\xDCFEir", u"/other/\xFFFD", u"/other/\xFFFD"},
                      FileBoxCase{"emptied", u"/t/d\xDCFEir", u"", u""},
                      FileBoxCase{"plain_names_unchanged", u"/t/a.txt", u"/t/a.txt", u"/t/a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvek
