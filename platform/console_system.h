// What each system gives the standard streams of console.h; the rest is
// shared in console.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace molvek::console_system {

// Puts the three standard streams in binary mode where the system has
// another (Windows); called once, before the first read or write.
void PrepareStandardStreams();

// What is left of a regular file on standard input from where it stands, or
// 0 for anything else: a hint for the first buffer, never a limit.
[[nodiscard]] std::size_t StandardInputSizeHint();

// Where a regular file on standard input stands, or -1 for anything else
// (a pipe, a terminal), which can be read only once.
[[nodiscard]] std::int64_t StandardInputOffset();
// Moves standard input, a regular file, back to `offset`; false if it can't.
[[nodiscard]] bool SeekStandardInput(std::int64_t offset);

// Memory for standard input's bytes, kept to the end of the program:
// `capacity` bytes that start with the first `kept` of `data` (`old_capacity`
// bytes from an earlier call, or nullptr), or nullptr with no memory left.
// Nothing is zeroed, and a big block grows without its bytes being copied.
[[nodiscard]] char* GrowInputBuffer(char* data, std::size_t kept, std::size_t old_capacity, std::size_t capacity);

// Gives back the memory of GrowInputBuffer.
void FreeInputBuffer(char* data, std::size_t capacity);

// Where standard output is missing (a program of the window subsystem),
// the console of the process that started this one.
void ConnectStandardOutputToConsole();

// Reads at most `most` bytes of standard input into `into`: the count read,
// 0 at the end, or -1 with the reason in errno (EINTR included).
[[nodiscard]] std::int64_t ReadStandardInputSome(char* into, std::size_t most);

}  // namespace molvek::console_system
