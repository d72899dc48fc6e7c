/*
 * Turns a command line into one run of a subcommand and an exit status. Run answers the
 * program-wide options itself, or finds the command and has its arguments sorted into positional
 * ones, options and a SOURCE file. RunCommand then wraps the source in callbacks that read only
 * when called, and hands them to the command in a Context. Through that Context the command takes
 * its source whole, in pieces, in blocks or as a file, and writes its result. ReadSource lets go
 * of the bytes, so after it the other ways to the source throw or give nothing. Usage errors and
 * unreadable standard input travel as exceptions back to Run.
 */
#include "cli/cli.h"

#include "cli/commands.h"
#include "cli/completion.h"
#include "cli/help.h"
#include "platform/codec.h"
#include "platform/file_bytes.h"
#include "workbench/text/utf16.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace molvek::cli {

// from_chars takes a minus sign but no plus, so a leading plus is dropped first.
std::optional<std::int64_t> ParseInteger(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  // A number too big for 64 bits sets ec, and a tail stops ptr early: "12x" parses 12 but is
  // refused, since ptr stands at the x.
  if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// at() throws std::out_of_range when argument i was not given, so a command with optional
// arguments must look at Args().size() first.
Text Context::ArgText(std::size_t i) const { return DecodeText(positional_.at(i)); }

Text Context::ArgFragment(std::size_t i, std::string_view what) const {
  Text fragment = ArgText(i);
  if (fragment.empty()) throw UsageError(std::string(what) + " must not be empty");
  return fragment;
}

std::int64_t Context::ArgInteger(std::size_t i, std::string_view what) const {
  const auto value = ParseInteger(positional_.at(i));
  if (!value) throw UsageError(std::string(what) + " must be a whole number: '" + positional_.at(i) + "'");
  return *value;
}

// An option that takes no value is stored with an empty string, so nothing here means the option
// was not given.
std::optional<std::string> Context::Option(std::string_view name) const {
  const auto it = options_.find(std::string(name));
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

std::string_view Context::SourceView() const {
  if (released_) throw std::logic_error("the source was read once already and let go of");
  return source_();
}

// Letting go of a SOURCE file leaves standard input readable; only when the source was standard
// input itself are the two the same bytes.
std::string_view Context::ReadStandardInput() const {
  if (released_ && source_is_standard_input_) throw std::logic_error("standard input was let go of");
  return io_.read_input();
}

// The release comes after the decoding because SourceView only points into the bytes. Without a
// release function nothing is marked as let go, and the source can be read again.
Text Context::ReadSource() const {
  Text text = DecodeText(SourceView());
  if (release_) {
    release_();
    released_ = true;
  }
  return text;
}

// The bytes stay held whole and only the decoded text comes in pieces. The view given to `take`
// points into the one reused buffer, so `take` must copy what it wants to keep.
void Context::ReadSourceInPieces(const std::function<void(TextView)>& take, std::size_t piece_bytes) const {
  const std::string_view bytes = SourceView();
  const Encoding encoding = DetectEncoding(bytes);
  // CR and LF are single bytes in either decoding and never part of another
  // character, so a cut behind a CR LF is a cut between characters.
  Text piece;  // one buffer for every piece
  std::size_t start = 0;
  while (start < bytes.size()) {
    // The search starts two bytes before the wanted size so that a pair ending exactly there
    // counts: with piece_bytes 10 and start 0 it begins at 8, and a CR LF at 8 and 9 gives a piece
    // of 10 bytes. The max keeps the subtraction from wrapping below zero.
    const std::size_t pair = bytes.find("\r\n", start + std::max<std::size_t>(piece_bytes, 2) - 2);
    const std::size_t end = pair == std::string_view::npos ? bytes.size() : pair + 2;
    DecodeAs(bytes.substr(start, end - start), encoding, piece);
    take(piece);
    start = end;
  }
}

std::string_view Context::ReadSourceBytes() const { return SourceView(); }

void Context::ReadSourceInBlocks(const BlockTaker& take) const {
  if (released_) throw std::logic_error("the source was read once already and let go of");
  if (source_blocks_.read) {
    source_blocks_.read(take);
  } else {
    take(source_());
  }
}

// Once the source was let go of this gives nothing, where the other readers throw.
std::optional<SourceFile> Context::OpenSourceFile() const {
  if (released_ || !source_blocks_.open_file) return std::nullopt;
  return source_blocks_.open_file();
}

bool Context::CanReadSourceAgain() const { return !source_blocks_.read || source_blocks_.can_read_again(); }

void Context::WriteText(TextView text) const {
  // In slices, so that a big result is not encoded into a second big buffer;
  // a slice never ends between the two halves of a surrogate pair.
  constexpr std::size_t kSlice = std::size_t{1} << 16;
  while (!text.empty()) {
    std::size_t n = std::min(text.size(), kSlice);
    // If unit 65535 is a high surrogate, the slice is cut to 65535 units and the pair opens the
    // next one. Only a full slice is shortened, so n stays above zero and the loop moves on. A
    // lone high surrogate at the very end is written as it is.
    if (n < text.size() && IsHighSurrogate(text[n - 1])) --n;
    io_.write_out(EncodeText(text.substr(0, n)));
    text.remove_prefix(n);
  }
}

bool Context::CopyFileBytes(FileReader& file, std::uint64_t count, std::string* reason) const {
  if (io_.copy_to_out) {
    // Nothing returned means nothing was copied, so the loop below does the whole count. A short
    // copy leaves the file standing behind the copied bytes, and the loop goes on from there.
    if (const std::optional<std::uint64_t> copied = io_.copy_to_out(file, count)) {
      if (*copied >= count) return true;
      count -= *copied;  // the rest, if there is any, is read
    }
  }
  constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
  std::string piece(static_cast<std::size_t>(std::min(count, kPiece)), '\0');
  while (count > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, piece.size()));
    const std::optional<std::size_t> got = file.Read(std::span(piece.data(), want), reason);
    if (!got) return false;
    // A file that ends early is a success, and the caller is not told how many bytes were missing.
    if (*got == 0) return true;  // the file ended sooner
    io_.write_out(std::string_view(piece.data(), *got));
    count -= *got;
  }
  return true;
}

void Context::WriteLine(std::string_view line) const {
  std::string s(line);
  s += '\n';
  io_.write_out(s);
}

void Context::WriteLine(TextView line) const { WriteLine(EncodeText(line)); }

void Context::WriteError(std::string_view message) const {
  std::string s(kProgramName);
  ((s += ": ") += message) += '\n';
  io_.write_err(s);
}

int Context::IoFailure(std::string_view what, std::string_view reason) const {
  std::string message;
  if (!operation_.empty()) (message += operation_) += ": ";
  ((message += what) += ": ") += reason;
  WriteError(message);
  return kUsage;
}

std::string CannotRead(std::string_view path) { return "cannot read '" + std::string(path) + "'"; }
std::string CannotWrite(std::string_view path) { return "cannot write '" + std::string(path) + "'"; }

// Standard input is copied here, so the result outlives a later release of it.
std::string Context::ReadNamedInput(std::size_t i) const {
  if (NamesStandardStream(i)) return std::string(io_.read_input());
  return ReadArgumentFile(positional_.at(i));
}

std::string ReadArgumentFile(const std::string& path) {
  std::string reason;
  std::optional<std::string> bytes = ReadFileBytes(PathOfArgument(path), &reason);
  if (!bytes) throw UsageError(CannotRead(path) + ": " + reason);
  // The move is spelled out because *bytes is not a local variable's name, and a plain return
  // would copy the whole file.
  return std::move(*bytes);
}

namespace {

// The file at `path` a block at a time through one buffer; a UsageError as
// ReadArgumentFile gives when it can't be read.
void ReadArgumentFileInBlocks(const std::string& path, const BlockTaker& take) {
  constexpr std::size_t kBlock = std::size_t{64} << 10;  // as for standard input
  std::string reason;
  std::optional<FileReader> file = FileReader::Open(PathOfArgument(path), &reason);
  if (!file) throw UsageError(CannotRead(path) + ": " + reason);
  std::string block(kBlock, '\0');
  for (;;) {
    const std::optional<std::size_t> got = file->Read(block, &reason);
    if (!got) throw UsageError(CannotRead(path) + ": " + reason);
    if (*got == 0) return;
    take(std::string_view(block.data(), *got));
  }
}

// The SOURCE file opened to be read in blocks, if it is a regular file.
std::optional<SourceFile> OpenArgumentFile(const std::string& path) {
  const std::filesystem::path file = PathOfArgument(path);
  std::error_code error;
  // Tested before opening, since a named pipe could not be read a second time. The error_code form
  // makes a missing file a plain false instead of an exception.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::optional<FileReader> reader = FileReader::Open(file, nullptr);
  if (!reader) return std::nullopt;
  return SourceFile{std::move(*reader), 0, CannotRead(path)};
}

}  // namespace

namespace {

int Usage(const Io& io, const std::string& message) {
  io.write_err(std::string(kProgramName) + ": " + message + "\n");
  return kUsage;
}

// The pointer leads into the list AllCommands gives and holds only as long as that list does.
const Command* FindCommand(std::string_view name) {
  for (const Command& c : AllCommands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const OptionSpec* FindOption(const Command& c, std::string_view name) {
  for (const OptionSpec& o : c.options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// A command's arguments sorted out: the positional ones, the options, the
// SOURCE file if one was given, and whether --help was asked.
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::optional<std::string> source;
  bool help = false;
};

// Options may stand before, between or after the positional arguments until the first "--". A
// single dash is no option here, so "-5" and "-" stay positional without it.
Arguments ParseArguments(const Command& command, std::span<const std::string> args) {
  Arguments parsed;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options_ended && a == "--") {
      options_ended = true;
    } else if (!options_ended && (a == "--help" || a == "-h")) {
      parsed.help = true;
    } else if (!options_ended && a.size() > 2 && a.starts_with("--")) {
      const OptionSpec* option = FindOption(command, a);
      if (!option) throw UsageError("unknown option '" + a + "'");
      if (option->takes_value) {
        if (i + 1 >= args.size()) throw UsageError("option '" + a + "' needs a value");
        // The next argument is the value whatever it looks like, even "--help" or "--". An option
        // given twice keeps its last value.
        parsed.options[a] = args[++i];
      } else {
        parsed.options[a] = "";
      }
    } else {
      parsed.positional.push_back(a);
    }
  }
  // Returned before the counts are checked, so --help works without the required arguments; an
  // unknown option still throws first.
  if (parsed.help) return parsed;
  // One argument more than the operation takes is the SOURCE file.
  if (command.reads_source && parsed.positional.size() == command.max_args + 1) {
    // With max_args 1, "3 notes.txt" gives the positional "3" and the source "notes.txt". A
    // command with optional arguments needs all of them given before a further one counts as
    // SOURCE.
    parsed.source = std::move(parsed.positional.back());
    parsed.positional.pop_back();
  }
  if (parsed.positional.size() < command.min_args) {
    throw UsageError("missing argument (" + std::string(command.arguments) + ")");
  }
  if (parsed.positional.size() > command.max_args) {
    throw UsageError("extra argument '" + parsed.positional[command.max_args] + "'");
  }
  return parsed;
}

bool SourceIsStandardInput(const Arguments& parsed) { return !parsed.source || *parsed.source == kStandardStream; }

// Standard input can be read once: a second input file named "-" needs the
// source from a SOURCE file.
void RefuseTwoReadsOfStandardInput(const Command& command, const Arguments& parsed) {
  // input_argument must lie below min_args, or at() could throw for an argument that was not
  // given.
  if (!command.input_argument || parsed.positional.at(*command.input_argument) != kStandardStream) return;
  if (SourceIsStandardInput(parsed)) {
    throw UsageError(std::string(command.arguments) +
                     " is '-' (standard input), so the source must come from a SOURCE file, not '-'");
  }
}

// The callbacks hold references to this function's locals, so the Context and anything copied from
// it must not be used after the command returns.
int RunCommand(const Command& command, std::span<const std::string> args, const Io& io) {
  Arguments parsed = ParseArguments(command, args);
  if (parsed.help) {
    io.write_out(CommandHelp(command));
    return kRan;
  }
  RefuseTwoReadsOfStandardInput(command, parsed);
  // The SOURCE file is read when the command first asks for the source.
  std::optional<std::string> source_bytes;
  const bool from_standard_input = SourceIsStandardInput(parsed);
  SourceBytes source = [&]() -> std::string_view {
    if (from_standard_input) return io.read_input();
    // The file is kept after the first read, so repeated calls give the same view until release
    // resets it.
    if (!source_bytes) source_bytes = ReadArgumentFile(*parsed.source);
    return *source_bytes;
  };
  SourceRelease release = [&] {
    if (!from_standard_input) {
      source_bytes.reset();
    } else if (io.release_input) {
      io.release_input();
    }
  };
  SourceBlocks blocks;
  blocks.read = [&](const BlockTaker& take) {
    if (!from_standard_input) {
      // Bytes already held are given as one block instead of reading the file again.
      if (source_bytes) return take(*source_bytes);
      return ReadArgumentFileInBlocks(*parsed.source, take);
    }
    if (io.read_input_blocks) return io.read_input_blocks(take);
    take(io.read_input());
  };
  blocks.can_read_again = [&] {
    // A SOURCE file can be opened anew, and without a block reader read_input's whole is simply
    // given again. Otherwise the Io must say so.
    return !from_standard_input || !io.read_input_blocks || (io.can_read_input_again && io.can_read_input_again());
  };
  blocks.open_file = [&]() -> std::optional<SourceFile> {
    if (!from_standard_input) return OpenArgumentFile(*parsed.source);
    std::optional<FileReader> input = io.input_file ? io.input_file() : std::nullopt;
    // The position is taken before the command reads anything, as standard input may stand part
    // way into its file; without it there is no known start, so no file is offered.
    const std::optional<std::uint64_t> start = input ? input->Position() : std::nullopt;
    if (!start) return std::nullopt;
    return SourceFile{std::move(*input), *start, "cannot read standard input"};
  };
  // The positional arguments and options are moved out, but parsed.source must stay, because the
  // callbacks still read it.
  return command.run(Context(io, std::move(source), std::move(parsed.positional), std::move(parsed.options),
                             command.name, std::move(release), from_standard_input, std::move(blocks)));
}

int PrintCompletion(const std::vector<std::string>& args, const Io& io) {
  // args[0] is "--completion" itself, so two entries mean exactly one shell name.
  const std::optional<std::string> script = args.size() == 2 ? CompletionScript(args[1]) : std::nullopt;
  if (!script) return Usage(io, "--completion takes one shell: bash or zsh");
  io.write_out(*script);
  return kRan;
}

}  // namespace

// The program-wide options count only as the first argument; behind an operation's name they go to
// ParseArguments.
int Run(const std::vector<std::string>& args, const Io& io) {
  if (args.empty()) return Usage(io, "no operation given (molvek-text --help lists them)");
  if (args[0] == "--help" || args[0] == "-h") {
    io.write_out(ProgramHelp());
    return kRan;
  }
  if (args[0] == "--version") {
    io.write_out(VersionText());
    return kRan;
  }
  if (args[0] == "--completion") return PrintCompletion(args, io);
  const Command* command = FindCommand(args[0]);
  if (!command) return Usage(io, "unknown operation '" + args[0] + "' (molvek-text --help lists them)");
  try {
    // Only the two exceptions below become status 2. A std::logic_error, such as a second read of
    // a released source, passes through to the caller.
    return RunCommand(*command, std::span(args).subspan(1), io);
  } catch (const UsageError& e) {
    return Usage(io, args[0] + ": " + e.what());
  } catch (const StandardInputError& e) {
    return Usage(io, args[0] + ": cannot read standard input: " + e.what());
  }
}

}  // namespace molvek::cli
