#include "tests/cli/cli_support.h"

namespace molvek::cli::testing {

Result RunCli(const std::vector<std::string>& args, const std::string& input) {
  Result r;
  const Io io{[&] { return std::string_view(input); }, [&](std::string_view s) { r.out += s; },
              [&](std::string_view s) { r.err += s; }};
  r.status = Run(args, io);
  return r;
}

}  // namespace molvek::cli::testing
