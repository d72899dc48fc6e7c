// Shell completion scripts for molvek-text, made from its commands (the
// operations table and the commands no control has), so that they name
// every operation and option the program takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace molvek::cli {

// The script for `shell` ("bash" or "zsh"), or nothing for another shell.
[[nodiscard]] std::optional<std::string> CompletionScript(std::string_view shell);

}  // namespace molvek::cli
