/*
 * Checks how the program picks its language and the texts that depend on it. ReadItem cuts a text
 * into items, and ChooseLanguage weighs a word from the command line against the first line of a
 * Lng.txt and the index already in use. The later lines of the same file feed
 * ReadCaptionTranslations, while the built-in captions and the About texts are looked up by the
 * language index. Tests that need a file write its exact bytes into a temporary folder, so quotes,
 * blanks and line ends reach the reader unchanged.
 */
#include "workbench/tools/language.h"
#include "workbench/tools/about.h"

#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace molvek {
namespace {

using testing::WriteBytes;

struct ItemCase {
  const char* name;
  QString text;
  std::vector<QString> items;  // every item read until nothing is left
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ReadItemTest : public ::testing::TestWithParam<ItemCase> {};

// ReadItem takes the position by pointer and moves it past the item and what closes it. The loop
// therefore ends when it returns no value, which differs from returning an empty item.
TEST_P(ReadItemTest, ReadsEachItemAndMovesPastItsEnd) {
  const ItemCase& c = GetParam();
  std::vector<QString> got;
  qsizetype pos = 0;
  for (std::optional<QString> item; (item = ReadItem(c.text, &pos));) {
    got.push_back(*item);
    // A position that stopped moving would make the loop endless; the assertion leaves the test
    // after 20 items, more than a case here holds.
    ASSERT_LE(got.size(), 20u) << "reading does not end";
  }
  EXPECT_EQ(got, c.items);
}

// In QuotedKeepsBlanksAndCommas the quotes protect " a, b ", and "junk" between the closing quote
// and the comma is dropped, so "next" follows. CR LF counts as one line end: "\r\ncat\r\n" gives
// one empty item and "cat", and nothing after the last line end. A closing comma adds no empty
// item either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadItemTest,
    ::testing::Values(ItemCase{"Empty", "", {}}, ItemCase{"OneWord", "cat", {"cat"}},
                      ItemCase{"LeadingAndTrailingBlanks", "  esp  , x", {"esp", "x"}},
                      ItemCase{"Quoted", "\"cat\"", {"cat"}},
                      ItemCase{"QuotedKeepsBlanksAndCommas", "\" a, b \"junk,next", {" a, b ", "next"}},
                      ItemCase{"UnclosedQuote", "\"abc", {"abc"}},
                      ItemCase{"EmptyLineGivesAnEmptyItem", "\r\ncat\r\n", {"", "cat"}},
                      ItemCase{"LeadingComma", ",cat", {"", "cat"}},
                      ItemCase{"LoneLfEndsTheLine", "esp\ncat", {"esp", "cat"}},
                      ItemCase{"LoneCrEndsTheLine", "esp\rcat", {"esp", "cat"}},
                      ItemCase{"TrailingCommaLeavesNothing", "a,", {"a"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LanguageCase {
  const char* name;
  QString word;
  std::optional<std::string> lng;  // the file's bytes; none: no file
  // The index in use before the choice, which is kept when there is neither a word nor a file.
  std::int16_t current;
  std::int16_t index;
  bool no_source;
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class ChooseLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseLanguageTest, SetsTheIndexAndTheSourceFlag) {
  const LanguageCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("Lng.txt");
  // No bytes and empty bytes are different cases: without a value the path does not exist, with ""
  // an empty file does.
  if (c.lng) WriteBytes(path, *c.lng);
  const LanguageChoice choice = ChooseLanguage(c.word, c.current, path);
  EXPECT_EQ(choice.LanguageIndex, c.index);
  EXPECT_EQ(choice.NoLanguageSource, c.no_source);
  // Holds for the cases without a file too: a missing Lng.txt is not a problem to report.
  EXPECT_TRUE(choice.problem.isEmpty());
}

// The whole word counts, without regard to capitals: "cat x" is not "cat" and gives English. With
// no word and no file the index 2 comes back as kSpanish, but an empty file turns the same 2 into
// kEnglish. Both set the no-source flag, as does a first line whose first item is empty; the "cat"
// on a second line is not consulted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseLanguageTest,
    ::testing::Values(LanguageCase{"Cat", "cat", std::nullopt, 0, kCatalan, false},
                      LanguageCase{"CatInCapitals", "CAT", std::nullopt, 0, kCatalan, false},
                      LanguageCase{"CatWithMoreWords", "cat x", std::nullopt, 2, kEnglish, false},
                      LanguageCase{"Esp", "Esp", std::nullopt, 0, kSpanish, false},
                      LanguageCase{"Engl", "engl", std::nullopt, 1, kEnglish, false},
                      LanguageCase{"AnyOtherWord", "deutsch", std::nullopt, 2, kEnglish, false},
                      LanguageCase{"NoWordNoFileKeepsTheIndex", "", std::nullopt, 2, kSpanish, true},
                      LanguageCase{"EspInTheFile", "", "esp,more text\r\n", 0, kSpanish, false},
                      LanguageCase{"QuotedCatInTheFile", "", "\"cat\"\r\n", 0, kCatalan, false},
                      LanguageCase{"BlanksAroundTheWordInTheFile", "", "  CAT  \n", 0, kCatalan, false},
                      LanguageCase{"OtherWordInTheFile", "", "engl\r\n", 2, kEnglish, false},
                      LanguageCase{"CommandLineBeatsTheFile", "esp", "cat\r\n", 0, kSpanish, false},
                      LanguageCase{"EmptyFileNamesNoLanguage", "", "", 2, kEnglish, true},
                      LanguageCase{"EmptyFirstLineNamesNoLanguage", "", "\r\ncat\r\n", 1, kEnglish, true},
                      LanguageCase{"LeadingCommaNamesNoLanguage", "", ",cat\r\n", 1, kEnglish, true},
                      LanguageCase{"EmptyQuotesNameNoLanguage", "", "\"\"\r\n", 1, kEnglish, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A word on the command line decides alone: a Lng.txt that can't be read is
// not even opened.
TEST(ChooseLanguage, WordLeavesAnUnreadableFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Lng.txt");
  // A folder under the file's name exists but can't be read as a file, whatever rights the user
  // running the test has.
  ASSERT_TRUE(QDir().mkdir(path));
  const LanguageChoice with_word = ChooseLanguage("esp", 0, path);
  EXPECT_EQ(with_word.LanguageIndex, kSpanish);
  EXPECT_TRUE(with_word.problem.isEmpty());
  // The same path without a word does get opened: the failure gives English instead of the 2
  // passed in, and the problem text names the path.
  const LanguageChoice without = ChooseLanguage("", 2, path);
  EXPECT_EQ(without.LanguageIndex, kEnglish);
  EXPECT_TRUE(without.NoLanguageSource);
  EXPECT_TRUE(without.problem.contains(path)) << without.problem.toStdString();
}

TEST(CommandLineWord, JoinsTheArgumentsAfterTheProgram) {
  EXPECT_EQ(CommandLineWord({"MOLVEK"}), "");
  EXPECT_EQ(CommandLineWord({"MOLVEK", "cat"}), "cat");
  EXPECT_EQ(CommandLineWord({"MOLVEK", "cat", "x"}), "cat x");
  // The joined "cat x" is no known word, so extra arguments lead to English and not to Catalan.
  EXPECT_EQ(ChooseLanguage(CommandLineWord({"MOLVEK", "cat", "x"}), 1).LanguageIndex, kEnglish);
}

// The indexes -1, 7 and 3 belong to no language and have to give the English texts rather than
// read outside a table.
TEST(Captions, FollowTheLanguageAndFallBackToEnglish) {
  EXPECT_EQ(ToolsEditorCaptionsFor(kCatalan).work_dir, QStringLiteral(u"Directori de treball"));
  EXPECT_EQ(ToolsEditorCaptionsFor(kSpanish).params, QStringLiteral(u"Parámetros"));
  EXPECT_EQ(ToolsEditorCaptionsFor(-1).window, "Tools edition");
  EXPECT_EQ(ToolsEditorCaptionsFor(7).title, "Title");
  EXPECT_EQ(EraseQuestionFor(kSpanish).prompt, QStringLiteral(u"¿Eliminar "));
  EXPECT_EQ(EraseQuestionFor(3).title, "Confirm erasing");
}

TEST(About, CaptionByLanguage) {
  const QString name = ProgramNameOf("/opt/molvek/MOLVEK.exe");
  EXPECT_EQ(name, "MOLVEK");
  // The version text brings its own leading blank; AboutCaption relies on it, as the name and the
  // version are joined with nothing between them.
  EXPECT_EQ(VersionText("1.5"), " V1.5");
  EXPECT_EQ(AboutCaption(kEnglish, name, VersionText("1.5")), "About MOLVEK V1.5");
  EXPECT_EQ(AboutCaption(kCatalan, name, VersionText("1.5")), "Quant a MOLVEK V1.5");
  EXPECT_EQ(AboutCaption(kSpanish, name, VersionText("1.5")), "Sobre MOLVEK V1.5");
  EXPECT_EQ(AboutCaption(-1, "x", " V2"), "About x V2");
  EXPECT_EQ(ProgramNameOf("MOLVEK"), "MOLVEK");
  // Half of the space left over: (5190 - 2415) / 2 = 1387.5, with the fraction kept.
  EXPECT_DOUBLE_EQ(CenteredLeft(5190, 2415), 1387.5);
}

// ---- Captions of the newer controls, from the lines after the first ----

// A Lng.txt that names a language on its first line and gives captions on
// later ones, with each line end a hand-written file may have, and lines the
// program must pass over.
constexpr char kLngWithCaptions[] =
    "cat,FFind.OpRegex,first line\r\n"  // the language line: its other items are not captions
    "FFind.OpRegex, \"Expressi\xC3\xB3 regular\" \r\n"
    "Fordre.LstOrdre(3),Local\r"
    "FFrm.OpLin(22),\"Extreure, si coincideix\"\n"
    "FFrm.OpLin(0),Not one of them\r\n"  // a control the program always had
    "FFind.BtRplAll\r\n"                 // no caption
    "Fordre.Label3,\r\n"                 // an empty one
    "some note the user keeps here\r\n";

// Three lines survive: the quoted captions lose their quotes and outer blanks but keep an inner
// comma, and a lone CR or LF ends a line as CR LF does. The control the program always had, the
// names with no caption or an empty one, and the note are passed over without ending the reading.
TEST(CaptionTranslations, TakesTheNewerControlsFromTheLinesAfterTheFirst) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Lng.txt");
  WriteBytes(path, kLngWithCaptions);
  const CaptionTranslations captions = ReadCaptionTranslations(path);
  // The file's bytes C3 B3 are the UTF-8 form of U+00F3, so this entry also checks the decoding.
  const CaptionTranslations expected{{"FFind.OpRegex", QStringLiteral(u"Expressi\u00f3 regular")},
                                     {"Fordre.LstOrdre(3)", "Local"},
                                     {"FFrm.OpLin(22)", "Extreure, si coincideix"}};
  EXPECT_EQ(captions, expected);
  // The language is read as it always was.
  EXPECT_EQ(ChooseLanguage("", kEnglish, path).LanguageIndex, kCatalan);
}

TEST(CaptionTranslations, NoneWithoutTheFileOrWithAnOlderOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Lng.txt");
  EXPECT_TRUE(ReadCaptionTranslations(path).isEmpty());
  // The later line has the shape of a caption, but "more" names no control, so the result stays
  // empty.
  WriteBytes(path, "esp,x\r\nmore,lines\r\n");
  EXPECT_TRUE(ReadCaptionTranslations(path).isEmpty());
}

}  // namespace
}  // namespace molvek
