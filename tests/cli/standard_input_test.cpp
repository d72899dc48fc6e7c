// A standard input that can't be read ends every kind of operation the same
// way, before anything is written: the operation's name, the system's
// reason, status 2.
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

namespace molvek::cli::testing {
namespace {

Result RunWithUnreadableInput(const std::vector<std::string>& args, const std::string& reason) {
  Result r;
  const Io io{[&]() -> std::string_view { throw StandardInputError(reason); },
              [&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; }};
  r.status = Run(args, io);
  return r;
}

// Operations that reach the source each their own way: whole and decoded,
// in pieces, as UTF-8 bytes, as a count, as a search, and a second text "-".
TEST(CliStandardInput, AFailedReadIsReportedWithTheOperationAndNothingIsWritten) {
  const std::vector<std::vector<std::string>> runs = {
      {"upper"},     {"sort"},        {"number-lines"}, {"remove-repeated-lines"}, {"extract-lines-with", "k"},
      {"find", "x"}, {"count-lines"}, {"counters"},     {"get-line", "2"}};
  for (const std::vector<std::string>& args : runs) {
    const Result r = RunWithUnreadableInput(args, "Is a directory");
    EXPECT_EQ(r.status, kUsage) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_EQ(r.err, "molvek-text: " + args[0] + ": cannot read standard input: Is a directory\n");
  }
}

// Nothing is read for --help, so nothing can fail.
TEST(CliStandardInput, IsNotReadForHelp) {
  const Result r = RunWithUnreadableInput({"upper", "--help"}, "Bad file descriptor");
  EXPECT_EQ(r.status, kRan) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace molvek::cli::testing
