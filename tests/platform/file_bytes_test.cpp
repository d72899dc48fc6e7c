// The C++ library's whole-file reader, without Qt.
#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace molvek {
namespace {

class FileBytes : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of this run's own: the test programs run side by side (the
    // Windows build's in several locales at once) and share one temp folder.
    dir_ = std::filesystem::temp_directory_path() /
           ("molvek-file-bytes-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(FileBytes, ReadsEveryByteOfBigAndEmptyFiles) {
  // More than one chunk, with bytes that a text mode would change.
  std::string big = std::string("x\ry\nz\r\n\xC3\xA9\0\x1A", 11);
  while (big.size() < (3u << 20) + 5) big += big;
  std::string reason = "untouched";
  EXPECT_EQ(ReadFileBytes(Write("big", big), &reason), big);
  EXPECT_EQ(reason, "untouched");
  EXPECT_EQ(ReadFileBytes(Write("empty", ""), &reason), "");
}

TEST_F(FileBytes, GivesTheSystemsReason) {
  std::string reason;
  EXPECT_FALSE(ReadFileBytes(dir_ / "none.txt", &reason).has_value());
  EXPECT_EQ(reason, "No such file or directory");
  // A folder opens on some systems but its read fails; Windows won't open it.
  EXPECT_FALSE(ReadFileBytes(dir_, &reason).has_value());
  EXPECT_TRUE(reason == "Is a directory" || reason == "Permission denied") << reason;
}

TEST_F(FileBytes, CancelsBetweenChunks) {
  const std::filesystem::path path = Write("big", std::string(3u << 20, 'z'));
  int calls = 0;
  std::string reason = "untouched";
  EXPECT_FALSE(ReadFileBytes(path, &reason, [&](std::int64_t, std::int64_t) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(reason, "");
}

// The reader a block at a time: every byte, then 0 at the end; a file that
// can't be opened, or a folder that can't be read, gives the reason.
TEST_F(FileBytes, ReaderGivesBlocksUntilTheEnd) {
  const std::string bytes = std::string("a\r\n\0b\xE9", 6) + std::string(70000, 'r');
  std::string reason = "untouched";
  std::optional<FileReader> reader = FileReader::Open(Write("f", bytes), &reason);
  ASSERT_TRUE(reader.has_value()) << reason;
  EXPECT_EQ(reader->ReportedSize(), static_cast<std::int64_t>(bytes.size()));
  FileReader moved = std::move(*reader);
  std::string read;
  char block[4096];
  for (std::optional<std::size_t> got; (got = moved.Read(block, &reason)) && *got > 0;) read.append(block, *got);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(reason, "untouched");
  EXPECT_EQ(moved.Read(block, &reason), std::optional<std::size_t>(0));

  EXPECT_FALSE(FileReader::Open(dir_ / "missing", &reason).has_value());
  EXPECT_EQ(reason, "No such file or directory");
  reason.clear();
  std::optional<FileReader> folder = FileReader::Open(dir_, &reason);
  if (folder) {  // Linux opens a folder, and won't read it
    EXPECT_FALSE(folder->Read(block, &reason).has_value());
  }
  EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace molvek
