#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace molvek::cli::testing {

Result RunCli(const std::vector<std::string>& args, const std::string& input) {
  Result r;
  // Let go of as the program's standard input is: a command that read its
  // source again after that would read freed memory there, and fails here.
  std::string held = input;
  bool released = false;
  const Io io{[&] {
                if (released) throw std::logic_error("standard input read after it was let go of");
                return std::string_view(held);
              },
              [&](std::string_view s) { r.out += s; },
              [&](std::string_view s) { r.err += s; },
              {},
              [&] {
                std::string().swap(held);
                released = true;
              }};
  r.status = Run(args, io);
  return r;
}

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

void ExpectWroteOnly(const Result& r, const std::string& out) {
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, "");
}

void ExpectUsageLine(const Result& r) {
  EXPECT_EQ(r.status, kUsage);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_TRUE(r.err.starts_with("molvek-text: ")) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

}  // namespace molvek::cli::testing
