// Standard streams as bytes: nothing is translated on the way in or out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace molvek {

// Standard input, read whole. A stream that fails part way gives what was read.
[[nodiscard]] std::string ReadStandardInput();
// Standard input mapped into memory when it is a regular file read from its
// start, so a big file costs no copy; nothing when it is a pipe, a terminal
// or a file already partly read. The mapping lasts until the program ends.
[[nodiscard]] std::optional<std::string_view> MapStandardInput();
// Writes bytes to standard output; false if they could not all be written.
bool WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);
// Flushes standard output; false if that failed (a full disk, a closed pipe).
bool FlushStandardOutput();

}  // namespace molvek
