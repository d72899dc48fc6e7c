// The texts of `molvek-text --help`, `--version` and `OPERATION --help`, in a
// form help2man makes a manual page of: a "Usage:" line, a description line,
// sections headed "Operations:", "Options:" and "Exit status:".
#pragma once

#include "cli/command.h"

#include <string>

namespace molvek::cli {

// "molvek-text 1.5" and a line break.
[[nodiscard]] std::string VersionText();
// The whole program's help: usage, every operation, the exit statuses.
[[nodiscard]] std::string ProgramHelp();
// One operation's usage line ("Usage: molvek-text prefix FRAGMENT [SOURCE]")
// and help.
[[nodiscard]] std::string CommandHelp(const Command& command);

}  // namespace molvek::cli
