#include "platform/console_system.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace molvek::console_system {

// Nothing to do: POSIX streams carry bytes as they are.
void PrepareStandardStreams() {}

std::size_t StandardInputSizeHint() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
  return at >= 0 && at < st.st_size ? static_cast<std::size_t>(st.st_size - at) : 0;
}

std::int64_t StandardInputOffset() {
  struct stat st {};
  if (::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return ::lseek(STDIN_FILENO, 0, SEEK_CUR);
}

bool SeekStandardInput(std::int64_t offset) { return ::lseek(STDIN_FILENO, offset, SEEK_SET) == offset; }

// Pages of the system's own, on huge pages where it has them: filling 100 MB
// of fresh memory takes a third of the time then, as the kernel zeroes and
// maps a few dozen pages instead of tens of thousands. Growing moves the
// pages rather than their bytes.
char* GrowInputBuffer(char* data, std::size_t /*kept*/, std::size_t old_capacity, std::size_t capacity) {
  void* grown = data == nullptr
                    ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                    : ::mremap(data, old_capacity, capacity, MREMAP_MAYMOVE);
  if (grown == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(grown, capacity, MADV_HUGEPAGE);
#endif
  return static_cast<char*>(grown);
}

void FreeInputBuffer(char* data, std::size_t capacity) {
  if (data != nullptr) ::munmap(data, capacity);
}

void ConnectStandardOutputToConsole() {}  // every program has the standard streams it was given

std::int64_t ReadStandardInputSome(char* into, std::size_t most) { return ::read(STDIN_FILENO, into, most); }

}  // namespace molvek::console_system
