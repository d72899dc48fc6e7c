// RunProgram on Windows: molvek-text.exe as a child process.
#include "tests/cli/cli_support.h"
#include "tests/windows/child_process_win.h"

namespace molvek::cli::testing {

Result RunProgram(const std::vector<std::string>& args, const std::string& input) {
  molvek::testing::ChildOptions options;
  options.input = input;
  const molvek::testing::ChildResult child =
      molvek::testing::RunChild(molvek::testing::ProgramFolder() / "molvek-text.exe", args, options);
  Result r;
  r.status = child.started && child.finished ? static_cast<int>(child.exit_code) : -1;
  r.out = child.out;
  r.err = child.err;
  return r;
}

}  // namespace molvek::cli::testing
