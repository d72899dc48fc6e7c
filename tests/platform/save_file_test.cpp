// The save path without Qt, on every system: the new bytes replace the old
// ones exactly, a failure or a cancel leaves the old file and no temporary
// file, a file with two names is written in place so both see the new text.
#include "platform/save_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace molvek {
namespace {

namespace fs = std::filesystem;

// The variable BackupFolder() reads, set for one test.
#if defined(_WIN32)
constexpr const char* kCacheVariable = "LOCALAPPDATA";
void SetVariable(const char* name, const std::string& value) { _putenv_s(name, value.c_str()); }
#else
constexpr const char* kCacheVariable = "XDG_CACHE_HOME";
void SetVariable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
#endif

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this run's own: the Windows build's tests run in several
    // locales at once and share one temp folder.
    dir_ = fs::temp_directory_path() /
           ("molvek-save-file-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    // Backups go to a cache folder of the test's own, outside dir_.
    const char* old = std::getenv(kCacheVariable);
    old_cache_ = old ? old : "";
    cache_ = dir_.string() + "-cache";
    SetVariable(kCacheVariable, cache_.string());
  }
  void TearDown() override {
    SetVariable(kCacheVariable, old_cache_);
    std::error_code ec;
    fs::remove_all(cache_, ec);
    fs::remove_all(dir_, ec);
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string Contents(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  fs::path dir_;
  fs::path cache_;
  std::string old_cache_;
};

TEST_F(SaveFile, ReplacesTheBytesExactly) {
  Put("a.txt", std::string(5000, 'o'));
  const std::string bytes = std::string("x\ry\nz\r\n\xC3\xA9\0\x1A", 11);
  const SaveResult r = SaveFileBytes(dir_ / "a.txt", bytes);
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents("a.txt"), bytes);
  ASSERT_TRUE(SaveFileBytes(dir_ / "new.txt", "").ok);
  EXPECT_EQ(Contents("new.txt"), "");
  EXPECT_EQ(Names(), (std::set<std::string>{"a.txt", "new.txt"}));
}

TEST_F(SaveFile, WritesPiecesMadeWhileWriting) {
  const std::vector<std::string> pieces = {"first ", std::string(3u << 20, 'x'), "\r\n", "", "never"};
  std::size_t next = 0;
  const SaveResult r = SaveFileBytes(dir_ / "made.txt", [&]() -> std::string_view { return pieces[next++]; });
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents("made.txt"), pieces[0] + pieces[1] + pieces[2]);
  EXPECT_EQ(next, 4u);
}

TEST_F(SaveFile, RefusesAFolderAndAMissingOne) {
  fs::create_directory(dir_ / "sub");
  SaveResult r = SaveFileBytes(dir_ / "sub", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.reason, "it is a folder");
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  r = SaveFileBytes(dir_ / "no" / "such" / "x.txt", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.empty());
}

// Cancelled after the first chunk: the old file as it was, nothing beside it.
TEST_F(SaveFile, CancelKeepsTheOldFile) {
  Put("old.txt", "old");
  int calls = 0;
  const std::string big(3u << 20, 'n');
  const std::string_view pieces[] = {big};
  const SaveResult r =
      SaveFileBytes(dir_ / "old.txt", pieces, [&](std::int64_t, std::int64_t) { return ++calls < 1; });
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Contents("old.txt"), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"old.txt"});
}

// Two names of one file: written in place, so both see the new text, with
// the backup in the cache folder gone once the file is whole.
TEST_F(SaveFile, BothHardLinksSeeTheNewText) {
  Put("first.txt", "the old text, longer than the new one");
  std::error_code ec;
  fs::create_hard_link(dir_ / "first.txt", dir_ / "second.txt", ec);
  if (ec) GTEST_SKIP() << "no hard links here: " << ec.message();
  if (fs::hard_link_count(dir_ / "first.txt") != 2) GTEST_SKIP() << "this system does not count hard links";
  const SaveResult r = SaveFileBytes(dir_ / "second.txt", "new");
  ASSERT_TRUE(r.ok) << r.reason;
  EXPECT_EQ(Contents("first.txt"), "new");
  EXPECT_EQ(Contents("second.txt"), "new");
  EXPECT_EQ(fs::hard_link_count(dir_ / "first.txt"), 2u);
  EXPECT_EQ(BackupFolder(), cache_ / "molvek");
  ASSERT_TRUE(fs::is_directory(cache_ / "molvek"));  // the backup was made there
  EXPECT_TRUE(fs::is_empty(cache_ / "molvek"));      // and removed
}

}  // namespace
}  // namespace molvek
