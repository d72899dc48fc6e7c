// Standard streams as bytes: nothing is translated on the way in or out.
#pragma once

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
// Writes bytes to standard output; false if they could not all be written.
bool WriteStandardOutput(std::string_view bytes);
void WriteStandardError(std::string_view bytes);
// Flushes standard output; false if that failed (a full disk, a closed pipe).
bool FlushStandardOutput();

}  // namespace molvek
