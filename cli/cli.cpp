#include "cli/cli.h"

#include "cli/commands.h"
#include "platform/codec.h"
#include "workbench/text/utf16.h"

#include <algorithm>
#include <charconv>

namespace molvek::cli {

std::optional<std::int64_t> ParseInteger(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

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

std::optional<std::string> Context::Option(std::string_view name) const {
  const auto it = options_.find(std::string(name));
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

Text Context::ReadSource() const { return DecodeText(io_.read_input()); }

void Context::ReadSourceInPieces(const std::function<void(TextView)>& take, std::size_t piece_bytes) const {
  const std::string_view bytes = io_.read_input();
  const Encoding encoding = DetectEncoding(bytes);
  // CR and LF are single bytes in either decoding and never part of another
  // character, so a cut behind a CR LF is a cut between characters.
  Text piece;  // one buffer for every piece
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t pair = bytes.find("\r\n", start + std::max<std::size_t>(piece_bytes, 2) - 2);
    const std::size_t end = pair == std::string_view::npos ? bytes.size() : pair + 2;
    DecodeAs(bytes.substr(start, end - start), encoding, piece);
    take(piece);
    start = end;
  }
}

std::string_view Context::ReadSourceBytes() const { return io_.read_input(); }

void Context::WriteText(TextView text) const {
  // In slices, so that a big result is not encoded into a second big buffer;
  // a slice never ends between the two halves of a surrogate pair.
  constexpr std::size_t kSlice = std::size_t{1} << 16;
  while (!text.empty()) {
    std::size_t n = std::min(text.size(), kSlice);
    if (n < text.size() && IsHighSurrogate(text[n - 1])) --n;
    io_.write_out(EncodeText(text.substr(0, n)));
    text.remove_prefix(n);
  }
}

void Context::WriteLine(std::string_view line) const {
  std::string s(line);
  s += '\n';
  io_.write_out(s);
}

void Context::WriteLine(TextView line) const { WriteLine(EncodeText(line)); }

void Context::WriteError(std::string_view message) const {
  std::string s(message);
  s += '\n';
  io_.write_err(s);
}

namespace {

void PrintHelp(const Io& io) {
  std::string help =
      "usage: molvek-text OPERATION [ARGUMENT...] [OPTION...] < source > result\n"
      "Runs one of the workbench's text operations on standard input.\n\noperations:\n";
  for (const Command& c : AllCommands()) {
    std::string head(2, ' ');
    head += c.name;
    if (!c.arguments.empty()) (head += ' ') += c.arguments;
    head.resize(std::max<std::size_t>(head.size() + 2, 34), ' ');
    ((help += head) += c.summary) += '\n';
  }
  help +=
      "\n'--' ends the options, so that an argument may begin with a hyphen.\n"
      "exit status: 0 ran, 1 nothing found, 2 usage error\n";
  io.write_out(help);
}

int Usage(const Io& io, const std::string& message) {
  io.write_err("molvek-text: " + message + "\n");
  return kUsage;
}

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

}  // namespace

int Run(const std::vector<std::string>& args, const Io& io) {
  if (args.empty()) return Usage(io, "no operation given (molvek-text --help lists them)");
  if (args[0] == "--help" || args[0] == "-h") {
    PrintHelp(io);
    return kRan;
  }
  const Command* command = FindCommand(args[0]);
  if (!command) return Usage(io, "unknown operation '" + args[0] + "' (molvek-text --help lists them)");

  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options_ended && a == "--") {
      options_ended = true;
    } else if (!options_ended && a.size() > 2 && a.starts_with("--")) {
      const OptionSpec* option = FindOption(*command, a);
      if (!option) return Usage(io, args[0] + ": unknown option '" + a + "'");
      if (option->takes_value) {
        if (i + 1 >= args.size()) return Usage(io, args[0] + ": option '" + a + "' needs a value");
        options[a] = args[++i];
      } else {
        options[a] = "";
      }
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() < command->min_args) {
    return Usage(io, args[0] + ": missing argument (" + std::string(command->arguments) + ")");
  }
  if (positional.size() > command->max_args) {
    return Usage(io, args[0] + ": extra argument '" + positional[command->max_args] + "'");
  }
  try {
    return command->run(Context(io, std::move(positional), std::move(options)));
  } catch (const UsageError& e) {
    return Usage(io, args[0] + ": " + e.what());
  }
}

}  // namespace molvek::cli
