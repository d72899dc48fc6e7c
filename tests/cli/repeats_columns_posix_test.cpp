// remove-all-repeated-lines and extract-column against the tools that define
// the same result on texts where they agree: awk '!seen[$0]++' and cut -f N
// (on lines that all hold a TAB, since cut passes a line without one whole).
#include "tests/cli/cli_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

namespace molvek::cli::testing {
namespace {

// What `command` writes with `input` in a file on its standard input.
std::string PeerOutput(const std::string& command, const std::string& input) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("molvek-peer-" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file, std::ios::binary) << input;
  std::string out;
  if (FILE* pipe = ::popen(("LC_ALL=C " + command + " < '" + file.string() + "'").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  std::filesystem::remove(file);
  return out;
}

std::string WithoutCR(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Lines of a few short words cut by TABs (at least one in each line), LF ended.
std::string RandomTabbedLines(std::mt19937& random) {
  const char* const words[] = {"a", "b", "ab", "", "x y"};
  std::string text;
  const int lines = 1 + static_cast<int>(random() % 40);
  for (int line = 0; line < lines; ++line) {
    const int fields = 2 + static_cast<int>(random() % 4);
    for (int field = 0; field < fields; ++field) {
      if (field > 0) text += '\t';
      text += words[random() % 5];
    }
    text += '\n';
  }
  return text;
}

std::string AsCRLF(const std::string& lf) {
  std::string crlf;
  for (char c : lf) c == '\n' ? crlf += "\r\n" : crlf += c;
  return crlf;
}

TEST(CliAgainstPeers, RemoveAllRepeatedLinesAsAwkSeen) {
  std::mt19937 random(4242);
  for (int round = 0; round < 40; ++round) {
    const std::string lf = RandomTabbedLines(random);
    const Result ours = RunCli({"remove-all-repeated-lines"}, AsCRLF(lf));
    ASSERT_EQ(ours.status, 0);
    EXPECT_EQ(WithoutCR(ours.out), PeerOutput("awk '!seen[$0]++'", lf)) << lf;
  }
}

TEST(CliAgainstPeers, ExtractColumnAsCut) {
  std::mt19937 random(2424);
  for (int round = 0; round < 40; ++round) {
    const std::string lf = RandomTabbedLines(random);
    const std::string column = std::to_string(1 + random() % 6);
    const Result ours = RunCli({"extract-column", column}, AsCRLF(lf));
    ASSERT_EQ(ours.status, 0);
    EXPECT_EQ(WithoutCR(ours.out), PeerOutput("cut -f " + column, lf)) << lf;
  }
}

}  // namespace
}  // namespace molvek::cli::testing
