#include "platform/file_bytes.h"

#include "platform/codec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace molvek {
namespace {

// Reads go in pieces of this size, so that progress can be shown.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// The C library's reason for the last error, or a plain one when it gave none.
std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "cannot be read"; }

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string* reason,
                                         const FileProgress& progress) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (reason) *reason = std::move(why);
    return std::nullopt;
  };
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) return fail(SystemReason());
  // Straight into a buffer of the file's size (none for a pipe), then
  // whatever it grew by. A folder opens on some systems, and its read fails
  // with no more than errno to tell.
  std::error_code no_size;
  const std::uintmax_t size = std::filesystem::file_size(path, no_size);
  std::string bytes(no_size ? 0 : static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t want = std::min(kChunk, bytes.size() - done);
    errno = 0;
    file.read(bytes.data() + done, static_cast<std::streamsize>(want));
    if (file.bad() || errno != 0) return fail(SystemReason());
    done += static_cast<std::size_t>(file.gcount());
    if (file.eof()) break;  // the file shrank since its size was taken
    if (progress && !progress(static_cast<std::int64_t>(done), static_cast<std::int64_t>(size))) return fail({});
  }
  bytes.resize(done);
  for (char more[1 << 16]; !file.eof();) {
    errno = 0;
    file.read(more, sizeof more);
    if (file.bad() || errno != 0) return fail(SystemReason());
    bytes.append(more, static_cast<std::size_t>(file.gcount()));
  }
  return bytes;
}

std::filesystem::path PathOfArgument(const std::string& argument) {
#if defined(_WIN32)
  // Arguments come in the ANSI code page, which the codec decodes.
  return std::filesystem::path(DecodeText(argument));
#else
  return std::filesystem::path(argument);
#endif
}

}  // namespace molvek
