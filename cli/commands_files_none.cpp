// A build without Qt Core (the Windows cross build) reads and writes no
// files: read-file and write-file are left out, and --help doesn't list them.
#include "cli/commands.h"

namespace molvek::cli {

std::vector<Command> FileCommands() { return {}; }

}  // namespace molvek::cli
