#include "platform/console.h"

#include <algorithm>
#include <cstdio>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molvek {

std::string ReadStandardInput() {
  std::string data;
  std::size_t size = 0;
  // A file on standard input is read into one buffer of its size (plus one
  // byte to see the end) rather than one that doubles and copies.
  struct stat info {};
  const bool regular = ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
  data.resize(regular ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t{1} << 20);
  for (;;) {
    if (size == data.size()) data.resize(data.size() * 2);
    const std::size_t got = std::fread(data.data() + size, 1, data.size() - size, stdin);
    size += got;
    if (got == 0) break;
  }
  data.resize(size);
  return data;
}

std::optional<std::string_view> MapStandardInput() {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return std::nullopt;
  if (::lseek(STDIN_FILENO, 0, SEEK_CUR) != 0) return std::nullopt;
  const auto size = static_cast<std::size_t>(info.st_size);
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, STDIN_FILENO, 0);
  if (data == MAP_FAILED) return std::nullopt;
  return std::string_view(static_cast<const char*>(data), size);
}

bool WriteStandardOutput(std::string_view bytes) {
  // In pieces of 1 MB: Linux copies one huge write() into a file's page
  // cache several times slower than the same bytes in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t n = std::min(kPiece, bytes.size() - done);
    if (std::fwrite(bytes.data() + done, 1, n, stdout) != n) return false;
    done += n;
  }
  return true;
}

void WriteStandardError(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stderr); }

bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace molvek
