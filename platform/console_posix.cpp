#include "platform/console_system.h"

#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molvek::console_system {

// Nothing to do: POSIX streams carry bytes as they are.
void PrepareStandardStreams() {}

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

}  // namespace molvek::console_system
