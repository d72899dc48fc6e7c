#include "platform/console.h"

#include <cstdio>

namespace molvek {

std::string ReadStandardInput() {
  std::string data;
  std::size_t size = 0;
  data.resize(std::size_t{1} << 20);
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
