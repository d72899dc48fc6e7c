// Standard streams on Windows, in binary mode: the C runtime would otherwise
// turn LF into CR LF on output and CR LF into LF (and Ctrl+Z into the end)
// on input.
#include "platform/console_system.h"
#include "platform/windows_api.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace molvek::console_system {
namespace {

void SetBinary(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace

void PrepareStandardStreams() {
  SetBinary(stdin);
  SetBinary(stdout);
  SetBinary(stderr);
}

std::size_t StandardInputSizeHint() {
  const int fd = _fileno(stdin);
  struct _stat64 st {};
  if (fd < 0 || _fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return 0;
  const long long at = _telli64(fd);
  return at >= 0 && at < st.st_size ? static_cast<std::size_t>(st.st_size - at) : 0;
}

std::int64_t StandardInputOffset() {
  const int fd = _fileno(stdin);
  struct _stat64 st {};
  if (fd < 0 || _fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return -1;
  return _telli64(fd);
}

bool SeekStandardInput(std::int64_t offset) {
  const int fd = _fileno(stdin);
  return fd >= 0 && _lseeki64(fd, offset, SEEK_SET) == offset;
}

char* GrowInputBuffer(char* data, std::size_t /*kept*/, std::size_t /*old_capacity*/, std::size_t capacity) {
  return static_cast<char*>(std::realloc(data, capacity));
}

void FreeInputBuffer(char* data, std::size_t /*capacity*/) { std::free(data); }

void ConnectStandardOutputToConsole() {
  // The C runtime gives a program started without the stream no descriptor
  // for it (-2); one redirected to a file or a pipe has one, and keeps it.
  if (_fileno(stdout) >= 0) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) return;  // started from no console: nowhere to write
  (void)std::freopen("CONOUT$", "w", stdout);
}

std::int64_t ReadStandardInputSome(char* into, std::size_t most) {
  // A program started without standard input has no descriptor for it
  // (_fileno gives -2), which _read must not be given.
  const int fd = _fileno(stdin);
  if (fd < 0) {
    errno = EBADF;
    return -1;
  }
  // _read takes an unsigned count and gives an int: at most 1 GB a call.
  const unsigned want = static_cast<unsigned>(std::min<std::size_t>(most, std::size_t{1} << 30));
  return _read(fd, into, want);
}

}  // namespace molvek::console_system
