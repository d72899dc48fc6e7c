#include "platform/console.h"

#include "platform/console_system.h"

#include <algorithm>
#include <cstdio>

namespace molvek {
namespace {

void PrepareOnce() {
  static const bool prepared = (console_system::PrepareStandardStreams(), true);
  (void)prepared;
}

}  // namespace

std::string_view ReadStandardInput() {
  PrepareOnce();
  static const std::string_view input = [] {
    const std::string_view mapped = console_system::MapStandardInput();
    return mapped.empty() ? console_system::ReadStandardInputStream() : mapped;
  }();
  return input;
}

bool WriteStandardOutput(std::string_view bytes) {
  PrepareOnce();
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

void WriteStandardError(std::string_view bytes) {
  PrepareOnce();
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

bool FlushStandardOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace molvek
