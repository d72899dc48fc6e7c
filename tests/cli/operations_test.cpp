// molvek-text has one subcommand for each row of the operations table that
// names one, with the row's arguments and help, listed once by --help.
#include "workbench/ops/operations.h"
#include "cli/commands.h"
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

namespace molvek::cli {
namespace {

using testing::Result;
using testing::RunCli;

TEST(CliOperations, EveryTableSubcommandIsOneCommandWithTheRowsWords) {
  const Result help = RunCli({"--help"}, "");
  for (std::span<const ops::Operation> table : ops::kAllTables) {
    for (const ops::Operation& row : table) {
      if (row.subcommand.name.empty()) continue;
      int found = 0;
      for (const Command& command : AllCommands()) {
        if (command.name != row.subcommand.name) continue;
        ++found;
        EXPECT_EQ(command.arguments, row.subcommand.arguments) << row.control;
        EXPECT_EQ(command.summary, row.subcommand.help) << row.control;
        EXPECT_EQ(command.options.size(), row.subcommand.options.size()) << row.control;
      }
      EXPECT_EQ(found, 1) << row.subcommand.name;
      const std::string head = "\n  " + std::string(row.subcommand.name) + " ";
      const std::size_t at = help.out.find(head);
      ASSERT_NE(at, std::string::npos) << row.subcommand.name;
      EXPECT_EQ(help.out.find(head, at + 1), std::string::npos) << row.subcommand.name;
      EXPECT_NE(help.out.find(std::string(row.subcommand.help), at), std::string::npos) << row.subcommand.name;
    }
  }
}

// A row whose answer is a key reports a miss as the window's box does.
TEST(CliOperations, AMissOfARowWithANotFoundBoxNamesTheAnswer) {
  const Result r = RunCli({std::string(ops::kLinesMenu[4].subcommand.name), "kiwi"}, "apple\r\npear");
  EXPECT_EQ(r.status, kNotFound);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "molvek-text: " + std::string(ops::kLinesMenu[4].not_found) + " kiwi\n");
}

}  // namespace
}  // namespace molvek::cli
