// Standard streams on Windows, in binary mode: the C runtime would otherwise
// turn LF into CR LF on output and CR LF into LF (and Ctrl+Z into the end)
// on input.
#include "platform/console_system.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>

#include "platform/windows_api.h"

namespace molvek::console_system {
namespace {

void SetBinary(std::FILE* stream) { _setmode(_fileno(stream), _O_BINARY); }

}  // namespace

void PrepareStandardStreams() {
  SetBinary(stdin);
  SetBinary(stdout);
  SetBinary(stderr);
}

// A disk file on standard input, at its start, mapped read-only; empty if it
// isn't one. The mapping lives until the program ends.
std::string_view MapStandardInput() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE || GetFileType(input) != FILE_TYPE_DISK) return {};
  LARGE_INTEGER size{};
  LARGE_INTEGER position{};
  if (!GetFileSizeEx(input, &size) || size.QuadPart <= 0) return {};
  if (!SetFilePointerEx(input, LARGE_INTEGER{}, &position, FILE_CURRENT) || position.QuadPart != 0) return {};
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) return {};
  const HANDLE mapping = CreateFileMappingW(input, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return {};
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);  // the view keeps the mapping alive
  if (view == nullptr) return {};
  return {static_cast<const char*>(view), static_cast<std::size_t>(size.QuadPart)};
}

std::string_view ReadStandardInputStream() {
  static std::string data;
  const int fd = _fileno(stdin);
  std::size_t size = 0;
  data.resize(std::size_t{1} << 20);
  for (;;) {
    if (size == data.size()) data.resize(data.size() * 2);
    // _read takes an unsigned count: at most 1 GB a call.
    const unsigned want = static_cast<unsigned>(std::min<std::size_t>(data.size() - size, std::size_t{1} << 30));
    const int got = _read(fd, data.data() + size, want);
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  data.resize(size);
  return data;
}

}  // namespace molvek::console_system
