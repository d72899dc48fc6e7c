#include "platform/console.h"

#include <cstdio>
#include <memory>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molvek {
namespace {

// A regular file on standard input, mapped read-only; empty if it isn't one.
std::string_view MapStandardInput() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return {};
  const off_t offset = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
  if (offset != 0) return {};
  void* data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                      STDIN_FILENO, 0);
  if (data == MAP_FAILED) return {};
  return {static_cast<const char*>(data), static_cast<std::size_t>(st.st_size)};
}

std::string_view ReadStandardInputStream() {
  static std::string data;
  std::size_t size = 0;
  data.resize(std::size_t{1} << 20);
  for (;;) {
    if (size == data.size()) data.resize(data.size() * 2);
    const ssize_t got = ::read(STDIN_FILENO, data.data() + size, data.size() - size);
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  data.resize(size);
  return data;
}

}  // namespace

std::string_view ReadStandardInput() {
  static const std::string_view input = [] {
    const std::string_view mapped = MapStandardInput();
    return mapped.empty() ? ReadStandardInputStream() : mapped;
  }();
  return input;
}

bool WriteStandardOutput(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

void WriteStandardError(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stderr); }

bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace molvek
