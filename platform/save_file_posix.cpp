// Saving on POSIX: open(), write(), fsync(), rename(), with every count and
// status checked (see save_file.h).
#include "platform/save_file.h"
#include "platform/save_file_pieces.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molvek {
namespace {

namespace fs = std::filesystem;

using save_file::kChunk;

std::string SystemReason(int error) { return std::strerror(error); }

// A descriptor closed when it goes out of scope, unless Close() was called.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Valid() const { return fd_ >= 0; }
  // close() with its status: a failed close can be the first word of a
  // failed write (NFS, quotas). Returns 0 or an errno.
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The outcome of a step: 0 done, an errno, or kCancelled.
constexpr int kCancelled = -1;

// Writes every byte of `bytes`, again after EINTR and after a short count;
// a write that takes nothing is an error of its own. Returns 0 or an errno.
int WriteFully(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), std::min(kChunk, bytes.size()));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (wrote == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

int WritePieces(int fd, const NextPiece& next, std::int64_t total, const FileProgress& progress,
                std::int64_t& written) {
  return save_file::WritePiecesInChunks(next, total, progress, written, kCancelled,
                                        [fd](std::string_view chunk) { return WriteFully(fd, chunk); });
}

int SyncAndClose(Descriptor& file) {
  if (::fsync(file.Get()) != 0) return errno;
  return file.Close();
}

// A name in `folder` that nothing has yet, opened for writing with O_EXCL.
Descriptor CreateUniqueFile(const fs::path& folder, const std::string& stem, mode_t mode, fs::path& made) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string suffix = std::to_string(random() % 1000000000u);
    made = folder / (stem + suffix);
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return Descriptor(fd);
  }
  errno = EEXIST;
  return Descriptor();
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// The old file's bytes copied from `from` (at its start) to `to`, checked.
int CopyBytes(int from, int to) {
  std::string buffer(kChunk, '\0');
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (const int error = WriteFully(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
      return error;
    }
  }
}

// A copy of the old file at `target` in the backup folder, synced; its path
// in `backup`. Returns 0 or an errno, with `what` saying which step failed.
int BackUp(const fs::path& target, fs::path& backup, std::string& what) {
  const fs::path folder = BackupFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    what = "cannot make the backup folder '" + folder.string() + "'";
    return ec.value();
  }
  what = "cannot back up the old file in '" + folder.string() + "'";
  Descriptor old_file(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
  if (!old_file.Valid()) return errno;
  Descriptor copy = CreateUniqueFile(folder, target.filename().string() + ".", 0600, backup);
  if (!copy.Valid()) return errno;
  int error = CopyBytes(old_file.Get(), copy.Get());
  if (!error) error = SyncAndClose(copy);
  if (error) ::unlink(backup.c_str());
  return error;
}

// The file's bytes put back from the backup after a failed write in place.
int Restore(int fd, const fs::path& backup) {
  Descriptor copy(::open(backup.c_str(), O_RDONLY | O_CLOEXEC));
  if (!copy.Valid()) return errno;
  if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
  if (const int error = CopyBytes(copy.Get(), fd)) return error;
  const off_t size = ::lseek(fd, 0, SEEK_CUR);
  if (size < 0 || ::ftruncate(fd, size) != 0) return errno;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes the file where it is, after a backup of its old bytes (see save_file.h).
SaveResult SaveInPlace(const fs::path& target, const NextPiece& next, std::int64_t total,
                       const FileProgress& progress) {
  Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
  if (!file.Valid()) return {false, false, SystemReason(errno)};
  fs::path backup;
  std::string what;
  if (const int error = BackUp(target, backup, what)) return {false, false, what + ": " + SystemReason(error)};

  std::int64_t written = 0;
  int error = WritePieces(file.Get(), next, total, progress, written);
  if (!error && ::ftruncate(file.Get(), static_cast<off_t>(written)) != 0) error = errno;
  if (!error && ::fsync(file.Get()) != 0) error = errno;
  if (!error) {
    error = file.Close();
    if (!error) {
      ::unlink(backup.c_str());
      return {true, false, {}};
    }
  }
  // The old bytes go back where they can; the backup stays all the same
  // when the write itself failed, as the file may not be what it was.
  const bool restored = file.Valid() && Restore(file.Get(), backup) == 0;
  if (error == kCancelled && restored) {
    ::unlink(backup.c_str());
    return {false, true, {}};
  }
  const std::string why = error == kCancelled ? "the save was cancelled" : SystemReason(error);
  return {false, false,
          why +
              (restored ? "; the old file was put back, and a copy of it is kept in '"
                        : "; the old file is kept in '") +
              backup.string() + "'"};
}

// True when `error`, from making a file in the target's folder, means the
// folder can't be written although the file can.
bool FolderRefusesWritableFile(int error, const fs::path& target) {
  return (error == EACCES || error == EPERM) && ::access(target.c_str(), W_OK) == 0;
}

// Gives the new file the old one's owner, group and mode: 0, or an errno.
int KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return errno;
  }
  // After fchown, which may clear the set-id bits.
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

SaveResult SavePieces(const fs::path& path, const NextPiece& next, std::int64_t total,
                      const FileProgress& progress) {
  if (std::string why = NotARegularFileReason(path); !why.empty()) return {false, false, std::move(why)};
  const fs::path target = FollowLinks(path);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && old.st_nlink > 1) return SaveInPlace(target, next, total, progress);

  fs::path temporary;
  Descriptor file = CreateUniqueFile(FolderOf(target), "." + target.filename().string() + ".saving-",
                                     exists ? (old.st_mode & 0777) : 0666, temporary);
  if (!file.Valid()) {
    const int error = errno;
    if (exists && FolderRefusesWritableFile(error, target)) return SaveInPlace(target, next, total, progress);
    return {false, false, SystemReason(error)};
  }
  auto fail = [&](int error) -> SaveResult {
    ::unlink(temporary.c_str());
    if (error == kCancelled) return {false, true, {}};
    return {false, false, SystemReason(error)};
  };
  if (exists) {
    if (const int error = KeepOwnerAndMode(file.Get(), old)) {
      ::unlink(temporary.c_str());
      if (error == EPERM) return SaveInPlace(target, next, total, progress);  // an owner it can't give
      return {false, false, SystemReason(error)};
    }
  }
  std::int64_t written = 0;
  if (const int error = WritePieces(file.Get(), next, total, progress, written)) return fail(error);
  if (const int error = SyncAndClose(file)) return fail(error);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
  // The rename itself reaches the disk with the folder.
  if (Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder.Valid()) {
    ::fsync(folder.Get());
  }
  return {true, false, {}};
}

fs::path BackupFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return fs::path(cache) / "molvek";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : "/tmp") / ".cache" / "molvek";
}

}  // namespace molvek
