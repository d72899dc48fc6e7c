// Reading files with the system's read() (no Qt): the command line's FILE
// arguments, the windows' files through files.h, and read-file a block at a
// time. Whatever opens is read to its end, a pipe too, whatever size the
// system reports (a file of /proc says 0 and has text); a reason is the C
// library's text for the error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace molvek {

// Told how many bytes of how many are done, between chunks of a few
// megabytes; returning false cancels.
using FileProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// An open file read a block at a time until read() gives nothing more.
class FileReader {
 public:
  // The file opened for reading, or nothing with the system's reason.
  [[nodiscard]] static std::optional<FileReader> Open(const std::filesystem::path& path, std::string* reason);
  // Standard input as a reader of its own (a duplicate of its descriptor,
  // sharing its offset) when it is a regular file, which can be read again
  // from where it stood; nothing for a pipe, a terminal, a closed stream,
  // and on Windows.
  [[nodiscard]] static std::optional<FileReader> StandardInputFile();

  FileReader(FileReader&& other) noexcept;
  FileReader& operator=(FileReader&& other) noexcept;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  // Up to buffer.size() bytes into `buffer`: how many, 0 at the end of the
  // file, or nothing with the system's reason when the read fails.
  [[nodiscard]] std::optional<std::size_t> Read(std::span<char> buffer, std::string* reason);
  // Moves to `offset` from the start, for the next Read; false, with the
  // reason, where the file can't be moved in (a pipe).
  [[nodiscard]] bool SeekTo(std::uint64_t offset, std::string* reason);
  // Where the next Read starts, from the start of the file; nothing where
  // the file can't be moved in.
  [[nodiscard]] std::optional<std::uint64_t> Position() const;
  // False only when `path` surely names another file than this one (a
  // different device or inode); true when it is this file, or can't be told.
  [[nodiscard]] bool MayBeFileAt(const std::filesystem::path& path) const;
  // The size the system gives for the file (0 for a pipe): only a guess.
  [[nodiscard]] std::int64_t ReportedSize() const;
  // Up to `count` bytes from where the reader is, copied by the system
  // straight to the descriptor `out` (Linux: sendfile), never through this
  // process: how many, fewer at the end of the file or when the copy failed
  // (then `failed` is set). Nothing, with nothing copied, where the system
  // has no such copy (another system, or `out` a kind it can't copy to).
  [[nodiscard]] std::optional<std::uint64_t> CopyTo(int out, std::uint64_t count, bool* failed);

 private:
  explicit FileReader(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// The whole file as bytes, or nothing with the system's reason ("No such
// file or directory"); a read that fails part way is a failure too. When
// `progress` cancels, the result is nothing and the reason is left empty.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string* reason,
                                                       const FileProgress& progress = {});

// The path that a command-line argument names, as the C library would open it.
[[nodiscard]] std::filesystem::path PathOfArgument(const std::string& argument);

}  // namespace molvek
