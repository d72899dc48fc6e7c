// Runs molvek-text in-process, and as a real process, with given input.
#pragma once

#include "cli/cli.h"

#include <ostream>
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

#ifndef _WIN32
// The built program with standard input as the shell's `redirection` sets it
// ("< FOLDER", "<&-"); POSIX only.
Result RunProgramWithInput(const std::vector<std::string>& args, const std::string& redirection);
#endif

// A run that succeeds: the arguments, standard input and the exact output.
struct RunCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
};
void PrintTo(const RunCase& c, std::ostream* os);

// Status 0, exactly `out` on standard output, nothing on standard error.
void ExpectWroteOnly(const Result& r, const std::string& out);

// Status 2, nothing on standard output, one line on standard error after the program name.
void ExpectUsageLine(const Result& r);

}  // namespace molvek::cli::testing
