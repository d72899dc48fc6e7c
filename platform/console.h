// Standard streams as bytes: nothing is translated on the way in or out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace molvek {

// Standard input, read whole, once; the bytes stay valid until the program
// ends. A read that fails, at the start or part way (a folder, a closed
// stream, an I/O error), is never taken for the end: the result is then
// nothing, with the system's reason in `reason`. Every call gives the same.
[[nodiscard]] std::optional<std::string_view> ReadStandardInput(std::string* reason);
// Lets go of the bytes ReadStandardInput gave, for a program that has
// decoded them and needs them no more. ReadStandardInput must not be called
// again.
void ReleaseStandardInput();
// Standard input a block at a time through one small buffer, each block
// given to `take` as it comes, for a caller that looks at each byte once and
// need not hold them all. Where it was read whole already, the whole is the
// one block. A read that fails is never the end: false, with the reason
// (the blocks given before it stand). It reads the stream: a
// ReadStandardInput after it fails, and so does a second call, unless
// CanReadStandardInputAgain.
[[nodiscard]] bool ReadStandardInputInBlocks(const std::function<void(std::string_view)>& take,
                                             std::string* reason);
// True when ReadStandardInputInBlocks can give standard input more than once
// (from where it stood at the first call): a regular file, or standard input
// read whole already.
[[nodiscard]] bool CanReadStandardInputAgain();
// Writes bytes to standard output; false if they could not all be written.
bool WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);
// Flushes standard output; false if that failed (a full disk, a closed pipe).
bool FlushStandardOutput();
// For a program of the window subsystem (Windows), which starts with no
// standard output unless it was redirected: writes standard output to the
// console the program was started from, if there is one. Elsewhere, and
// where standard output is there already, it does nothing.
void ConnectStandardOutputToConsole();

}  // namespace molvek
