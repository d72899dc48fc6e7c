// read-file and write-file on Windows, in whatever ANSI code page the run
// has (the Wine runner gives 1252, 1251, 932 and UTF-8): a PATH argument in
// the code page names the file, a text in the code page is written and read
// back byte for byte, and a failure has the one form of message.
#include "platform/codec.h"
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/windows_api.h"

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

class CliAnsiFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("molvek-ansi-files-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Contents(const fs::path& path) const {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // A name with a letter beyond ASCII that the code page has: an accented
  // one, a Cyrillic one or a kana.
  std::u16string NameInCodePage() const {
    for (const std::u16string name : {u"caf\u00e9 text.txt", u"\u0416 text.txt", u"\u30c6 text.txt"}) {
      if (DecodeText(EncodeText(name)) == name) return name;
    }
    return u"plain text.txt";
  }
  // The path of a name, made from wchar_t (UTF-16 here) as the program makes it.
  fs::path In(const std::u16string& name) const { return dir_ / std::wstring(name.begin(), name.end()); }
  fs::path dir_;
};

TEST_F(CliAnsiFiles, WritesAndReadsTheFileTheArgumentNames) {
  const std::u16string name = NameInCodePage();
  const std::wstring folder = dir_.wstring();
  const std::string argument = EncodeText(std::u16string(folder.begin(), folder.end()) + u"\\" + name);
  const std::string text = EncodeText(u"first " + name + u"\r\nsecond");
  // Wine keeps names in the host's character set, which may lack the letter.
  const fs::path probe = In(u"probe " + name);
  const HANDLE made =
      CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "the file system here can't hold the name " << argument << ": error " << GetLastError();
  CloseHandle(made);
  fs::remove(probe);

  Result r = RunCli({"write-file", argument}, text);
  ASSERT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, "");
  ASSERT_TRUE(fs::exists(In(name))) << argument;
  EXPECT_EQ(Contents(In(name)), text + "\r\n");

  r = RunCli({"read-file", argument}, "");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, text + "\r\n");

  r = RunProgram({"read-file", argument}, "");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, text + "\r\n");
}

TEST_F(CliAnsiFiles, SavesOverTheOldFileAndRefusesAFolder) {
  const std::string path = (dir_ / "old.txt").string();
  std::ofstream(dir_ / "old.txt", std::ios::binary) << std::string(5000, 'o');
  ASSERT_EQ(RunCli({"write-file", path}, "new").status, kRan);
  EXPECT_EQ(Contents(dir_ / "old.txt"), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  fs::create_directory(dir_ / "folder");
  const std::string folder = (dir_ / "folder").string();
  const Result r = RunCli({"write-file", folder}, "x");
  EXPECT_EQ(r.status, kUsage);
  EXPECT_EQ(r.err, "molvek-text: write-file: cannot write '" + folder + "': it is a folder\n");
}

}  // namespace
}  // namespace molvek::cli::testing
