// molvek-text: every pure text operation of the workbench as a subcommand.
//
// The program is this library plus a tiny main; its streams are functions so
// that tests can run it in-process. Exit statuses: 0 ran, 1 nothing found
// (the workbench would show "Not found..." or "No ocurrences of..."), 2
// trouble (a usage error, a file or standard input that can't be read, a
// file that can't be written). See docs/cli.md.
#pragma once

#include "platform/file_bytes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace molvek::cli {

struct Io {
  // Standard input, whole; valid until Run returns. Throws
  // StandardInputError when it can't be read.
  std::function<std::string_view()> read_input;
  std::function<void(std::string_view)> write_out;  // standard output
  std::function<void(std::string_view)> write_err;  // standard error
  // Up to `count` bytes of `file`, from where it is, copied to standard
  // output by the system without passing through the program: how many
  // (fewer at the end of the file), or nothing where it can't, having copied
  // nothing. Empty: no such copy (then the bytes are read and written).
  std::function<std::optional<std::uint64_t>(FileReader& file, std::uint64_t count)> copy_to_out{};
  // Lets go of standard input's bytes, once a command has decoded them and
  // needs them no more; read_input is not called after it. Empty: they stay.
  std::function<void()> release_input{};
  // Standard input a block at a time, each block given to the function as
  // it comes, never held whole (throws StandardInputError as read_input
  // does). Empty: read_input's whole is the one block.
  std::function<void(const std::function<void(std::string_view)>&)> read_input_blocks{};
  // True when read_input_blocks can give standard input once more (a
  // regular file). Empty: only where read_input_blocks is empty too.
  std::function<bool()> can_read_input_again{};
  // Standard input as a file of its own to read from where it stands, as
  // many times as needed, when it is a regular file (redirected from one);
  // nothing for a pipe. Empty: never.
  std::function<std::optional<FileReader>()> input_file{};
};

// Standard input could not be read; what() is the system's reason. Run
// reports it as "OPERATION: cannot read standard input: REASON", status 2.
struct StandardInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The name in front of every message on standard error.
inline constexpr std::string_view kProgramName = "molvek-text";

inline constexpr int kRan = 0;
inline constexpr int kNotFound = 1;
inline constexpr int kUsage = 2;

// Runs `molvek-text ARGS...` (args without the program name) and returns the exit status.
int Run(const std::vector<std::string>& args, const Io& io);

}  // namespace molvek::cli
