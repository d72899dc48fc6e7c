// The whole-file reader on a pipe, which has no size: read to its end.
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

}  // namespace
}  // namespace molvek
