// The whole-file reader where the size the system gives is no guide: a
// pipe, a file of /proc, a file cut short while it is read.
#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace molvek {
namespace {

TEST(FileBytesPosix, ReadsAPipeToItsEnd) {
  const std::filesystem::path fifo =
      std::filesystem::temp_directory_path() / ("molvek-file-bytes-fifo-" + std::to_string(::getpid()));
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes(200000, 'p');
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
  std::string reason;
  EXPECT_EQ(ReadFileBytes(fifo, &reason), bytes) << reason;
  writer.join();
  std::filesystem::remove(fifo);
}

// /proc files say they are empty and hold text.
TEST(FileBytesPosix, ReadsAFileThatSaysItIsEmpty) {
  std::string reason;
  const std::optional<std::string> bytes = ReadFileBytes("/proc/version", &reason);
  ASSERT_TRUE(bytes.has_value()) << reason;
  EXPECT_TRUE(bytes->starts_with("Linux version ")) << *bytes;
}

// Cut short after the first chunk: what is there is read, without a crash,
// and it is the start of what the file held.
TEST(FileBytesPosix, ReadsAFileCutShortWhileItIsRead) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("molvek-file-bytes-cut-" + std::to_string(::getpid()));
  std::string big;
  for (int i = 0; big.size() < (6u << 20); ++i) big += "line " + std::to_string(i) + "\r\n";
  std::ofstream(path, std::ios::binary) << big;
  int calls = 0;
  std::string reason;
  const std::optional<std::string> bytes = ReadFileBytes(path, &reason, [&](std::int64_t, std::int64_t) {
    if (++calls == 1) std::filesystem::resize_file(path, 1000);
    return true;
  });
  std::filesystem::remove(path);
  ASSERT_TRUE(bytes.has_value()) << reason;
  EXPECT_GE(bytes->size(), 1000u);
  EXPECT_LT(bytes->size(), big.size());
  EXPECT_EQ(*bytes, big.substr(0, bytes->size()));
}

}  // namespace
}  // namespace molvek
