#include "platform/file_bytes.h"

#include "platform/codec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sys/sendfile.h>
#endif

namespace molvek {
namespace {

// Reads go in pieces of this size, so that progress can be shown.
constexpr std::size_t kChunk = std::size_t{1} << 20;

// The C library's reason for the last error, or a plain one when it gave none.
std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "cannot be read"; }

// The few calls that differ between the two C libraries.
#if defined(_WIN32)
int OpenForReading(const std::filesystem::path& path) { return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY); }
long long ReadSome(int fd, char* into, std::size_t size) {
  return ::_read(fd, into, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}
void CloseFile(int fd) { ::_close(fd); }
bool SeekFile(int fd, std::uint64_t offset) {
  return ::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) >= 0;
}
std::int64_t SizeOf(int fd) {
  struct _stat64 st {};
  return ::_fstat64(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}
#else
int OpenForReading(const std::filesystem::path& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
long long ReadSome(int fd, char* into, std::size_t size) { return ::read(fd, into, size); }
void CloseFile(int fd) { ::close(fd); }
bool SeekFile(int fd, std::uint64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }
std::int64_t SizeOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}
#endif

}  // namespace

std::optional<FileReader> FileReader::Open(const std::filesystem::path& path, std::string* reason) {
  errno = 0;
  const int fd = OpenForReading(path);
  if (fd < 0) {
    if (reason) *reason = SystemReason();
    return std::nullopt;
  }
  return FileReader(fd);
}

FileReader::FileReader(FileReader&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
  std::swap(fd_, other.fd_);
  return *this;
}

FileReader::~FileReader() {
  if (fd_ >= 0) CloseFile(fd_);
}

std::optional<std::size_t> FileReader::Read(std::span<char> buffer, std::string* reason) {
  for (;;) {
    errno = 0;
    const long long got = ReadSome(fd_, buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (reason) *reason = SystemReason();
    return std::nullopt;
  }
}

bool FileReader::SeekTo(std::uint64_t offset, std::string* reason) {
  errno = 0;
  if (SeekFile(fd_, offset)) return true;
  if (reason) *reason = SystemReason();
  return false;
}

std::int64_t FileReader::ReportedSize() const { return SizeOf(fd_); }

#if defined(_WIN32)
std::optional<FileReader> FileReader::StandardInputFile() { return std::nullopt; }

std::optional<std::uint64_t> FileReader::Position() const {
  const long long at = ::_telli64(fd_);
  if (at < 0) return std::nullopt;
  return static_cast<std::uint64_t>(at);
}

// Windows gives no inode through _fstat64: never known to be another file.
bool FileReader::MayBeFileAt(const std::filesystem::path& /*path*/) const { return true; }
#else
std::optional<FileReader> FileReader::StandardInputFile() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  return FileReader(fd);
}

std::optional<std::uint64_t> FileReader::Position() const {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return std::nullopt;
  return static_cast<std::uint64_t>(at);
}

bool FileReader::MayBeFileAt(const std::filesystem::path& path) const {
  struct stat mine {};
  struct stat other {};
  if (::fstat(fd_, &mine) != 0) return true;
  if (::stat(path.c_str(), &other) != 0) return errno != ENOENT;  // a file not there yet is another
  return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}
#endif

std::optional<std::uint64_t> FileReader::CopyTo(int out, std::uint64_t count, bool* failed) {
#if defined(__linux__)
  // At most this much a call, as sendfile itself takes no more.
  constexpr std::uint64_t kMostPerCall = std::uint64_t{1} << 30;
  std::uint64_t copied = 0;
  while (copied < count) {
    const ssize_t sent = ::sendfile(out, fd_, nullptr, std::min(count - copied, kMostPerCall));
    if (sent < 0) {
      if (errno == EINTR) continue;
      if (copied == 0 && (errno == EINVAL || errno == ENOSYS || errno == EAGAIN)) return std::nullopt;
      if (failed) *failed = true;
      return copied;
    }
    if (sent == 0) break;  // the end of the file
    copied += static_cast<std::uint64_t>(sent);
  }
  return copied;
#else
  (void)out;
  (void)count;
  (void)failed;
  return std::nullopt;
#endif
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string* reason,
                                         const FileProgress& progress) {
  std::optional<FileReader> file = FileReader::Open(path, reason);
  if (!file) return std::nullopt;
  // Room for the reported size and one chunk more, grown as needed: the
  // size is a guess, and the file ends where read() gives nothing.
  const std::int64_t size = file->ReportedSize();
  std::string bytes(static_cast<std::size_t>(size) + kChunk, '\0');
  std::size_t done = 0;
  for (;;) {
    if (bytes.size() - done < kChunk) bytes.resize(std::max(bytes.size() * 2, done + kChunk));
    const std::optional<std::size_t> got = file->Read(std::span(bytes.data() + done, kChunk), reason);
    if (!got) return std::nullopt;
    if (*got == 0) break;
    done += *got;
    if (progress && !progress(static_cast<std::int64_t>(done), std::max<std::int64_t>(size, 0))) {
      if (reason) reason->clear();
      return std::nullopt;
    }
  }
  bytes.resize(done);
  return bytes;
}

std::filesystem::path PathOfArgument(const std::string& argument) {
#if defined(_WIN32)
  // Arguments come in the ANSI code page, which the codec decodes. The path
  // is made from wchar_t, which is UTF-16 here: the C++ library's own
  // conversion from char16_t goes through the code page and loses letters.
  const std::u16string text = DecodeText(argument);
  return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
  return std::filesystem::path(argument);
#endif
}

}  // namespace molvek
