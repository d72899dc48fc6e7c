// Reading a whole file with the C++ library (no Qt): the command line's FILE
// arguments, and the windows' files through files.h. Whatever opens is read
// to its end, a pipe too; a reason is the C library's text for the error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace molvek {

// Told how many bytes of how many are done, between chunks of a few
// megabytes; returning false cancels.
using FileProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// The whole file as bytes, or nothing with the system's reason ("No such
// file or directory"). When `progress` cancels, the result is nothing and
// the reason is left empty.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::filesystem::path& path, std::string* reason,
                                                       const FileProgress& progress = {});

// The path that a command-line argument names, as the C library would open it.
[[nodiscard]] std::filesystem::path PathOfArgument(const std::string& argument);

}  // namespace molvek
