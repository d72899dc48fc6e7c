// The bash completion script in bash itself: it parses, and its function
// offers the operations and an operation's options; the build tree holds the
// script the program prints.
#include "cli/commands.h"
#include "cli/completion.h"
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace molvek::cli::testing {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class BashCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    script_ = fs::temp_directory_path() / ("molvek-completion-" + std::to_string(::getpid()) + ".bash");
    std::ofstream(script_, std::ios::binary) << *CompletionScript("bash");
  }
  void TearDown() override { fs::remove(script_); }

  // What the completion function offers for the words typed so far (the
  // last one is the word being completed), one a line; empty when bash fails.
  [[nodiscard]] std::string Offers(const std::string& words) const {
    const fs::path driver = script_.string() + ".driver";
    std::ofstream(driver, std::ios::binary)
        << "source '" << script_.string() << "'\n"
        << "COMP_WORDS=(molvek-text " << words << ")\n"
        << "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        << "_molvek_text\n"
        << "for offer in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$offer\"; done\n";
    std::string out = Run("bash '" + driver.string() + "'");
    fs::remove(driver);
    return out;
  }
  static std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return ::pclose(pipe) == 0 ? out : "";
  }
  fs::path script_;
};

TEST_F(BashCompletion, ParsesInBash) { EXPECT_EQ(std::system(("bash -n '" + script_.string() + "'").c_str()), 0); }

TEST_F(BashCompletion, OffersEveryOperationFirst) {
  const std::string offers = Offers("''");
  for (const Command& command : AllCommands()) {
    EXPECT_NE(offers.find("\n" + std::string(command.name) + "\n"), std::string::npos) << command.name;
  }
  EXPECT_EQ(Offers("rev"), "reverse\nreverse-groups\n");
  EXPECT_EQ(Offers("--v"), "--version\n");
}

TEST_F(BashCompletion, OffersTheOptionsOfTheOperation) {
  EXPECT_EQ(Offers("sort x --"), "--help\n--lines\n--descending\n--order\n--key\n--separator\n");
  EXPECT_EQ(Offers("upper --"), "--help\n");
  EXPECT_EQ(Offers("find cat --from ''"), "");  // a number: nothing to offer
}

TEST(CompletionFiles, TheBuildTreeHoldsWhatTheProgramPrints) {
  const fs::path share = fs::path(MOLVEK_PROGRAM_FOLDER).parent_path() / "share";
  EXPECT_EQ(Slurp(share / "bash-completion/completions/molvek-text"), *CompletionScript("bash"));
  EXPECT_EQ(Slurp(share / "zsh/site-functions/_molvek-text"), *CompletionScript("zsh"));
}

}  // namespace
}  // namespace molvek::cli::testing
