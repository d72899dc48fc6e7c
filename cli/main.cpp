/*
 * Connects the command line program to the process: it gathers the arguments, wraps the standard
 * streams in an Io of callbacks, and passes both to Run. Input failures leave the callbacks as
 * exceptions, while output failures are only noted in output_ok and reported once Run has
 * returned.
 */
#include "cli/cli.h"
#include "platform/console.h"

#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // letter case follows the user's locale
  const std::vector<std::string> args(argv + 1, argv + argc);
  bool output_ok = true;
  const auto read_input = [] {
    std::string reason;
    const std::optional<std::string_view> input = molvek::ReadStandardInput(&reason);
    if (!input) throw molvek::cli::StandardInputError(reason);
    return *input;
  };
  // read-file's runs of unchanged bytes go from the file to the output in
  // the kernel, after what is buffered for the output so far.
  auto copy_to_out = [&](molvek::FileReader& file, std::uint64_t count) -> std::optional<std::uint64_t> {
    // CopyTo writes to the descriptor itself, so buffered output must go out first or it would
    // land after the copied bytes.
    if (!molvek::FlushStandardOutput()) {
      output_ok = false;
      // Reports the full count as done although the output failed; output_ok carries the failure
      // to the end.
      return count;
    }
    bool failed = false;
    const std::optional<std::uint64_t> copied = file.CopyTo(fileno(stdout), count, &failed);
    if (failed) {
      output_ok = false;
      return count;
    }
    return copied;
  };
  const auto read_input_blocks = [](const std::function<void(std::string_view)>& take) {
    std::string reason;
    if (!molvek::ReadStandardInputInBlocks(take, &reason)) throw molvek::cli::StandardInputError(reason);
  };
  // The write stands before && output_ok, so it is still tried after an earlier failure, and a
  // later success can't clear that failure.
  const molvek::cli::Io io{read_input,
                           [&](std::string_view s) { output_ok = molvek::WriteStandardOutput(s) && output_ok; },
                           molvek::WriteStandardError,
                           copy_to_out,
                           molvek::ReleaseStandardInput,
                           read_input_blocks,
                           molvek::CanReadStandardInputAgain,
                           molvek::FileReader::StandardInputFile};
  const int status = molvek::cli::Run(args, io);
  // The flush comes first so that it runs even when output_ok is already false. A status other
  // than kRan is kept.
  if (!(molvek::FlushStandardOutput() && output_ok)) {
    molvek::WriteStandardError("molvek-text: could not write standard output\n");
    return status == molvek::cli::kRan ? molvek::cli::kUsage : status;
  }
  return status;
}
