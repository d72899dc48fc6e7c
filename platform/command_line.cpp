#include "platform/command_line.h"

namespace molvek {
namespace {

bool NeedsQuotes(std::u16string_view argument) {
  return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string_view::npos;
}

bool IsArgumentBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Reads the argument that starts at `*pos` (not a blank) and moves past it.
std::u16string ReadArgument(std::u16string_view line, std::size_t* pos) {
  std::u16string argument;
  bool quoted = false;
  std::size_t p = *pos;
  while (p < line.size() && (quoted || !IsArgumentBlank(line[p]))) {
    const std::size_t run_start = p;
    while (p < line.size() && line[p] == u'\\') ++p;
    const std::size_t backslashes = p - run_start;
    if (p == line.size() || line[p] != u'"') {
      argument.append(backslashes, u'\\');  // literal, before anything but a quote
      if (backslashes == 0) argument += line[p++];
      continue;
    }
    argument.append(backslashes / 2, u'\\');
    if (backslashes % 2 == 1) {
      argument += u'"';
    } else if (quoted && p + 1 < line.size() && line[p + 1] == u'"') {
      argument += u'"';  // "" inside quotes: a quote, and still inside
      ++p;
    } else {
      quoted = !quoted;
    }
    ++p;
  }
  *pos = p;
  return argument;
}

}  // namespace

std::vector<std::u16string> SplitArguments(std::u16string_view line) {
  std::vector<std::u16string> arguments;
  std::size_t pos = 0;
  for (;;) {
    while (pos < line.size() && IsArgumentBlank(line[pos])) ++pos;
    if (pos == line.size()) return arguments;
    arguments.push_back(ReadArgument(line, &pos));
  }
}

std::u16string QuoteArgument(std::u16string_view argument) {
  if (!NeedsQuotes(argument)) return std::u16string(argument);
  std::u16string quoted;
  quoted.reserve(argument.size() + 2);
  quoted += u'"';
  std::size_t backslashes = 0;
  for (const char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a double quote are doubled, and the quote escaped;
    // before anything else they are literal.
    quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, u'\\');  // before the closing quote
  quoted += u'"';
  return quoted;
}

std::u16string WindowsCommandLine(std::u16string_view program, const std::vector<std::u16string>& arguments) {
  std::u16string line;
  line += u'"';
  line += program;
  line += u'"';
  for (const std::u16string& argument : arguments) {
    line += u' ';
    line += QuoteArgument(argument);
  }
  return line;
}

}  // namespace molvek
