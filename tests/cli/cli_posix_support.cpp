// RunProgram on POSIX: through /bin/sh, with the streams in files.
#include "tests/cli/cli_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace molvek::cli::testing {

namespace {
// Runs molvek-text through the shell and reads its output back from temporary files. RunProgram
// saves its input to a file and passes RunProgramWithInput a redirection from it; arguments and
// paths go through Quote, the redirection as given. File names differ only by process id, so runs
// within one process must not overlap.
std::string Quote(const std::string& s) {
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and reopens: a'b
  // becomes 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
}  // namespace

Result RunProgram(const std::vector<std::string>& args, const std::string& input) {
  // The stream is a temporary, so the file is flushed and closed before the shell opens it.
  const auto in = std::filesystem::temp_directory_path() / ("molvek-cli-in-" + std::to_string(::getpid()));
  { std::ofstream(in, std::ios::binary) << input; }
  Result r = RunProgramWithInput(args, "< " + Quote(in.string()));
  std::filesystem::remove(in);
  return r;
}

Result RunProgramWithInput(const std::vector<std::string>& args, const std::string& redirection) {
  const auto dir = std::filesystem::temp_directory_path() / ("molvek-cli-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string cmd = Quote(std::string(MOLVEK_PROGRAM_FOLDER) + "/molvek-text");
  for (const auto& a : args) (cmd += ' ') += Quote(a);
  cmd += ' ' + redirection + " > " + Quote((dir / "out").string()) + " 2> " + Quote((dir / "err").string());
  const int raw = std::system(cmd.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(dir / "out");
  r.err = Slurp(dir / "err");
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace molvek::cli::testing
