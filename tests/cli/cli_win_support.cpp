// RunProgram on Windows: molvek-text.exe as a child process.
#include "tests/cli/cli_support.h"
#include "tests/windows/child_process_win.h"

#include <string>

namespace molvek::cli::testing {

// Runs molvek-text.exe through RunChild and turns the outcome into a Result, with status -1 unless
// the child both started and finished.
Result RunProgram(const std::vector<std::string>& args, const std::string& input) {
  molvek::testing::ChildOptions options;
  options.input = input;
  const molvek::testing::ChildResult child =
      molvek::testing::RunChild(molvek::testing::ProgramFolder() / "molvek-text.exe", args, options);
  Result r;
  r.status = child.started && child.finished ? static_cast<int>(child.exit_code) : -1;
  r.out = child.out;
  r.err = child.err;
  // Added to err, so a test that prints it shows why the status is -1; at most one of the two
  // lines applies.
  if (!child.started) r.err += "molvek-text.exe did not start: error " + std::to_string(child.start_error) + "\n";
  if (child.started && !child.finished) r.err += "molvek-text.exe did not end within the time limit\n";
  return r;
}

}  // namespace molvek::cli::testing
