// Runs molvek-text in-process, and as a real process, with given input.
#pragma once

#include "cli/cli.h"

#include <string>
#include <vector>

namespace molvek::cli::testing {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// In-process: the same Run that main calls.
Result RunCli(const std::vector<std::string>& args, const std::string& input);

// The built program, with `input` on its standard input.
Result RunProgram(const std::vector<std::string>& args, const std::string& input);

}  // namespace molvek::cli::testing
