#include "platform/console.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace molvek {

std::string ReadStandardInput() {
  std::string data;
  std::size_t size = 0;
  // A file on standard input is read into one buffer of its size (plus one
  // byte to see the end); a pipe into a buffer that doubles.
  std::size_t expected = std::size_t{1} << 20;
  struct stat info;
  if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (at >= 0 && info.st_size >= at) expected = static_cast<std::size_t>(info.st_size - at) + 1;
  }
  data.resize(expected);
  for (;;) {
    if (size == data.size()) data.resize(data.size() * 2);
    const std::size_t got = std::fread(data.data() + size, 1, data.size() - size, stdin);
    size += got;
    if (got == 0) break;
  }
  data.resize(size);
  return data;
}

bool WriteStandardOutput(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

void WriteStandardError(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stderr); }

bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace molvek
