#include "platform/command_line.h"

namespace molvek {
namespace {

bool NeedsQuotes(std::u16string_view argument) {
  return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string_view::npos;
}

}  // namespace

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
