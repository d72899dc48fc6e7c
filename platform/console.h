// Standard streams as bytes: nothing is translated on the way in or out.
#pragma once

#include <string>
#include <string_view>

namespace molvek {

// Standard input, read whole, once; the bytes stay valid until the program
// ends. A regular file is mapped rather than copied. A stream that fails
// part way gives what was read.
[[nodiscard]] std::string_view ReadStandardInput();
// Writes bytes to standard output; false if they could not all be written.
bool WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);
// Flushes standard output; false if that failed (a full disk, a closed pipe).
bool FlushStandardOutput();

}  // namespace molvek
