/*
 * Tests how a command line is sorted into files to open and a word, and when it asks for help or
 * the version instead. The fixture builds a real temporary folder, since an argument counts as a
 * file only if such a file exists there. Read then passes the arguments to ReadCommandLine with
 * that folder as the start folder. The last table calls RequestOf on argument lists alone and
 * touches no disk.
 */
#include "workbench/app/command_line.h"

#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace molvek {
namespace {

// A start folder holding the files "a.txt", "b.txt", "cat" and "ESP" and the
// folder "sub".
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test judges names against a
    // half-filled folder.
    ASSERT_TRUE(dir_.isValid());
    for (const char* name : {"a.txt", "b.txt", "cat", "ESP"}) {
      QFile file(dir_.filePath(QString::fromLatin1(name)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  }

  // Puts the program's name in front, as the first entry of a command line is not an argument, so
  // the tests list only what a user would type.
  [[nodiscard]] CommandLine Read(const std::vector<QString>& arguments) const {
    QStringList line{QStringLiteral("MOLVEK")};
    for (const QString& argument : arguments) line.append(argument);
    return ReadCommandLine(line, QDir(dir_.path()));
  }
  [[nodiscard]] QString At(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir_;
};

TEST_F(CommandLineTest, ExistingFilesAreOpenedInOrderAndTheRestIsTheWord) {
  const CommandLine line = Read({"b.txt", "x", "a.txt", "y"});
  EXPECT_EQ(line.files, QStringList({At("b.txt"), At("a.txt")}));
  EXPECT_EQ(line.word, QStringLiteral("x y"));
}

TEST_F(CommandLineTest, RelativeNamesAreTakenFromTheStartFolderAndAbsoluteOnesAsGiven) {
  const CommandLine line = Read({At("a.txt"), "./b.txt"});
  EXPECT_EQ(line.files, QStringList({At("a.txt"), At("b.txt")}));
  EXPECT_TRUE(line.word.isEmpty());
}

TEST_F(CommandLineTest, LanguageWordsStayWordsEvenWhereAFileHasTheirName) {
  // SetUp made files called "cat" and "ESP", so a check for existence alone would wrongly open
  // them.
  const CommandLine line = Read({"cat", "a.txt"});
  EXPECT_EQ(line.files, QStringList({At("a.txt")}));
  EXPECT_EQ(line.word, QStringLiteral("cat"));
  EXPECT_EQ(Read({"ESP"}).word, QStringLiteral("ESP"));
  EXPECT_TRUE(Read({"ESP"}).files.isEmpty());
}

TEST_F(CommandLineTest, MissingFilesFoldersAndEmptyArgumentsBelongToTheWord) {
  // The empty argument still counts as a part: three parts are joined by two blanks, which is why
  // the word ends in one.
  const CommandLine line = Read({"missing.txt", "sub", ""});
  EXPECT_TRUE(line.files.isEmpty());
  EXPECT_EQ(line.word, QStringLiteral("missing.txt sub "));
}

TEST_F(CommandLineTest, WithoutFilesTheWordIsTheWholeLineAsBefore) {
  EXPECT_EQ(Read({}).word, QString());
  EXPECT_EQ(Read({"cat", "x"}).word, QStringLiteral("cat x"));
}

#ifndef _WIN32
// A Linux name is bytes and need not be UTF-8: from argv to the path opened,
// such a name keeps its bytes (Qt's own argument list made them U+FFFD, which
// named no file).
TEST_F(CommandLineTest, ANameThatIsNotUtf8OpensItsOwnFile) {
  const std::string name = "bad\xFFname.txt";
  const std::string folder = QDir(dir_.path()).absolutePath().toStdString();
  // std::fopen takes the bytes as they stand, so the file's name does not depend on the conversion
  // under test.
  std::FILE* file = std::fopen((folder + "/" + name).c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);

  std::string program = "MOLVEK";
  std::string argument = name;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const QStringList arguments = ProgramArguments(2, argv);
  ASSERT_EQ(arguments.size(), 2);
  EXPECT_EQ(PathBytes(arguments[1]), name);

  const CommandLine line = ReadCommandLine(arguments, QDir(dir_.path()));
  ASSERT_EQ(line.files.size(), 1);
  EXPECT_EQ(PathBytes(line.files[0]), folder + "/" + name);
  EXPECT_TRUE(line.word.isEmpty());
}
#endif

// The match is exact and looks only at the argument after the program's name: "cat --help" and
// "--HELP" both run the program, while "--version x" ignores the "x".
TEST(CommandLineRequestTest, HelpAndVersionOnlyAsTheFirstArgument) {
  using R = CommandLineRequest;
  const struct {
    QStringList arguments;
    R request;
  } cases[] = {
      {{"MOLVEK"}, R::kRun},
      {{"MOLVEK", "--help"}, R::kHelp},
      {{"MOLVEK", "--version"}, R::kVersion},
      {{"MOLVEK", "--version", "x"}, R::kVersion},
      {{"MOLVEK", "cat", "--help"}, R::kRun},
      {{"MOLVEK", "--HELP"}, R::kRun},
      {{"MOLVEK", "-h"}, R::kRun},
  };
  for (const auto& c : cases) EXPECT_EQ(RequestOf(c.arguments), c.request) << c.arguments.join(u' ').toStdString();
}

}  // namespace
}  // namespace molvek
