// What a subcommand is, and what it is given to run.
#pragma once

#include "cli/cli.h"
#include "workbench/ops/operation.h"
#include "workbench/text/text.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>

namespace molvek::cli {

using OptionSpec = ops::Option;

// The argument that stands for standard input (or output, for write-file).
inline constexpr std::string_view kStandardStream = "-";

// Thrown by a command for an argument the workbench would refuse: status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bytes of the source text: standard input, or the file a SOURCE
// argument names.
using SourceBytes = std::function<std::string_view()>;
// Lets go of those bytes (empty: they stay).
using SourceRelease = std::function<void()>;
// Takes one block of the source after the other.
using BlockTaker = std::function<void(std::string_view)>;
// The source as a regular file, to read in blocks as many times as
// needed: its reader, the offset where the source starts in it (standard
// input may stand part way into its file), and what a read that fails is
// called ("cannot read 'PATH'", "cannot read standard input").
struct SourceFile {
  FileReader reader;
  std::uint64_t start = 0;
  std::string unreadable;
};

// The source given to a BlockTaker a block at a time, cut anywhere, and
// whether that can be done more than once; and the source as a file.
struct SourceBlocks {
  std::function<void(const BlockTaker&)> read;
  std::function<bool()> can_read_again;
  std::function<std::optional<SourceFile>()> open_file{};
};

// The start of the message of a file that can't be read or written:
// "cannot read 'PATH'", "cannot write 'PATH'".
[[nodiscard]] std::string CannotRead(std::string_view path);
[[nodiscard]] std::string CannotWrite(std::string_view path);

class Context {
 public:
  // Without `blocks`, the source read whole is the one block.
  Context(const Io& io, SourceBytes source, std::vector<std::string> positional,
          std::map<std::string, std::string> options, std::string_view operation = {}, SourceRelease release = {},
          bool source_is_standard_input = false, SourceBlocks blocks = {})
      : io_(io),
        source_(std::move(source)),
        release_(std::move(release)),
        source_is_standard_input_(source_is_standard_input),
        source_blocks_(std::move(blocks)),
        positional_(std::move(positional)),
        options_(std::move(options)),
        operation_(operation) {}
  // The source is standard input.
  Context(const Io& io, std::vector<std::string> positional, std::map<std::string, std::string> options,
          std::string_view operation = {})
      : Context(io, io.read_input, std::move(positional), std::move(options), operation, io.release_input, true) {}

  // The positional arguments, exactly as given.
  [[nodiscard]] const std::vector<std::string>& Args() const { return positional_; }
  // An argument as text, decoded like the source.
  [[nodiscard]] Text ArgText(std::size_t i) const;
  // The same for a fragment a prompt asks for, whose empty answer is a
  // Cancel: a UsageError "`what` must not be empty" for the empty text.
  [[nodiscard]] Text ArgFragment(std::size_t i, std::string_view what) const;
  // An argument that must be a whole number; a UsageError naming `what` otherwise.
  [[nodiscard]] std::int64_t ArgInteger(std::size_t i, std::string_view what) const;

  [[nodiscard]] bool HasOption(std::string_view name) const { return options_.count(std::string(name)) > 0; }
  [[nodiscard]] std::optional<std::string> Option(std::string_view name) const;

  // True when argument i is "-", which stands for standard input or output.
  [[nodiscard]] bool NamesStandardStream(std::size_t i) const { return positional_.at(i) == kStandardStream; }
  // The bytes of the file argument i names, or of standard input for "-"; a
  // UsageError naming the file and the system's reason when it can't be read.
  [[nodiscard]] std::string ReadNamedInput(std::size_t i) const;
  // Standard input, whatever the source is.
  [[nodiscard]] std::string_view ReadStandardInput() const;

  // The source (standard input or the SOURCE file), read whole and decoded
  // with the codec of "Open". Its bytes are let go of then, so that the
  // result can take their room: after it, the source can't be read again.
  [[nodiscard]] Text ReadSource() const;
  // The source decoded piece by piece, each piece given to `take` in
  // order: every piece but the last ends with a CR LF pair, and holds at
  // least `piece_bytes` bytes unless it is the last (a line is never cut).
  // The decoding is chosen for the whole input, so the pieces put together
  // are ReadSource(). For operations whose result on a text is their results
  // on such pieces put together, so that a big source is never held whole.
  void ReadSourceInPieces(const std::function<void(TextView)>& take,
                          std::size_t piece_bytes = kSourcePieceBytes) const;
  static constexpr std::size_t kSourcePieceBytes = std::size_t{1} << 20;
  // The source as bytes, for operations that can work without decoding.
  [[nodiscard]] std::string_view ReadSourceBytes() const;
  // The source's bytes a block at a time, cut anywhere, for an operation
  // that looks at each byte once: standard input or the SOURCE file is
  // never held whole. Instead of ReadSourceBytes, not as well. A source
  // that can't be read throws as ReadSourceBytes does, perhaps after some
  // blocks: nothing may be written before the last block is taken.
  void ReadSourceInBlocks(const BlockTaker& take) const;
  // True when ReadSourceInBlocks can be called again and gives the same
  // bytes (a file, not a pipe).
  [[nodiscard]] bool CanReadSourceAgain() const;
  // The source as a regular file of its own, for an operation that reads it
  // in blocks, perhaps twice, instead of whole: nothing when it is a pipe,
  // a SOURCE that is not a regular file or can't be opened (ReadSourceBytes
  // then reports it as ever), or where the Io gives no file for standard input.
  [[nodiscard]] std::optional<SourceFile> OpenSourceFile() const;
  // The operation's text, encoded like "Save", with nothing added.
  void WriteText(TextView text) const;
  // Bytes that already are an encoded result.
  void WriteBytes(std::string_view bytes) const { io_.write_out(bytes); }
  // The next `count` bytes of `file` as they are, by the system's own copy
  // where it has one (Io::copy_to_out), else read and written; fewer when
  // the file ends first. False, with the reason, when a read fails.
  [[nodiscard]] bool CopyFileBytes(FileReader& file, std::uint64_t count, std::string* reason) const;
  // A number or report, followed by one LF.
  void WriteLine(std::string_view line) const;
  void WriteLine(TextView line) const;
  // A message on standard error, after the program's name and followed by one LF.
  void WriteError(std::string_view message) const;
  // Input or output that failed: "molvek-text: OPERATION: WHAT: REASON" on
  // standard error (`what` as "cannot read 'PATH'" or "cannot read standard
  // input"); returns the status of trouble, 2.
  int IoFailure(std::string_view what, std::string_view reason) const;

 private:
  // The source's bytes; a std::logic_error once they were let go of.
  [[nodiscard]] std::string_view SourceView() const;

  const Io& io_;
  SourceBytes source_;
  SourceRelease release_;
  bool source_is_standard_input_ = false;
  SourceBlocks source_blocks_;
  mutable bool released_ = false;
  std::vector<std::string> positional_;
  std::map<std::string, std::string> options_;
  std::string_view operation_;
};

struct Command {
  std::string_view name;
  std::string_view arguments;  // for --help: "N", "FRAGMENT", "START LENGTH", ...
  std::string_view summary;    // for --help
  std::size_t min_args = 0;
  std::size_t max_args = 0;
  std::vector<OptionSpec> options;
  std::function<int(const Context&)> run;
  // False for a command that reads no source, and so takes no SOURCE argument.
  bool reads_source = true;
  // The argument that names a second input file, if any: with "-" there, the
  // source can't be standard input as well.
  std::optional<std::size_t> input_argument{};
};

// The subcommand of a row of the operations table, which calls the row's
// function; the row must have a subcommand name.
[[nodiscard]] Command CommandOf(const ops::Operation& row);
// The subcommands of the rows of `table` that have one, in its order.
[[nodiscard]] std::vector<Command> CommandsOf(std::span<const ops::Operation> table);

// The bytes of the file at `path`, read whole; a UsageError "cannot read
// 'PATH': REASON" when it can't be read.
[[nodiscard]] std::string ReadArgumentFile(const std::string& path);

// Parses a whole decimal number (optional sign), or nothing.
[[nodiscard]] std::optional<std::int64_t> ParseInteger(std::string_view s);

}  // namespace molvek::cli
