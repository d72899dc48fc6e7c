/*
 * Puts together the version line, the program's help and the help of one operation from the
 * command descriptions. Synopsis forms the usage line of a single operation, and OperationLine its
 * row in the program's list. The source and exit status paragraphs are shared constants, so both
 * help texts say the same.
 */
#include "cli/help.h"

#include "cli/commands.h"
#include "generated/version.h"

#include <algorithm>

namespace molvek::cli {
namespace {

constexpr std::string_view kSourceLine =
    "SOURCE is the file that holds the text to work on; without it, or with '-', the text is read from "
    "standard input.\n";

constexpr std::string_view kExitStatus =
    "Exit status:\n"
    "  0  the operation ran\n"
    "  1  nothing found (extract-lines-with, find); the message goes to standard error\n"
    "  2  trouble: a usage error, a SOURCE, second file or PATH that can't be read, or a PATH that can't\n"
    "     be written\n";

// The operation's name and arguments, then the options its arguments don't
// already show, then SOURCE: "find TEXT [--from N] [--match-case] [SOURCE]".
std::string Synopsis(const Command& command) {
  std::string line(command.name);
  if (!command.arguments.empty()) (line += ' ') += command.arguments;
  for (const OptionSpec& option : command.options) {
    // Keeps an option from showing twice when the argument text already has it. With the arguments
    // "[--lines N] [--descending]", sort gives "sort [--lines N] [--descending] [SOURCE]" if it
    // reads a source.
    if (command.arguments.find(option.name) != std::string_view::npos) continue;
    ((line += " [") += option.name) += option.takes_value ? " N]" : "]";
  }
  if (command.reads_source) line += " [SOURCE]";
  return line;
}

// "  name ARGUMENTS" padded to a column, then the summary.
std::string OperationLine(const Command& command) {
  std::string head(2, ' ');
  head += command.name;
  if (!command.arguments.empty()) (head += ' ') += command.arguments;
  // Summaries start at column 34, or later where the head is long, with at least two blanks
  // between: a head of 33 characters is padded to 35.
  head.resize(std::max<std::size_t>(head.size() + 2, 34), ' ');
  return (head += command.summary) += '\n';
}

}  // namespace

std::string VersionText() { return std::string(kProgramName) + " " + kVersion + "\n"; }

std::string ProgramHelp() {
  std::string help =
      "Usage: molvek-text OPERATION [ARGUMENT...] [OPTION...] [SOURCE]\n"
      "  or:  molvek-text OPERATION --help\n"
      "Run one of the MOLVEK workbench's text operations on a text.\n"
      "\n"
      "The result goes to standard output with nothing added; a number or a report ends with a line break.\n";
  help += kSourceLine;
  help += "'--' ends the options, so that an argument may begin with a hyphen.\n\nOperations:\n";
  for (const Command& c : AllCommands()) help += OperationLine(c);
  help +=
      "\n"
      "Options:\n"
      "  --help                          show this help, or with an OPERATION that operation's help\n"
      "  --version                       show the version\n"
      "\n";
  help += kExitStatus;
  return help;
}

// kExitStatus has no blank line of its own, so one is added before it here; ProgramHelp gets its
// blank line from the end of the options text.
std::string CommandHelp(const Command& command) {
  std::string help = "Usage: molvek-text " + Synopsis(command) + "\n";
  ((help += command.summary) += '\n') += '\n';
  if (command.reads_source) help += kSourceLine;
  // The whole argument text is the subject of this sentence, so it reads properly only for a
  // command whose arguments are a single name.
  if (command.input_argument) {
    help += std::string(command.arguments) +
            " may be '-' for standard input; the text to work on must then come from a SOURCE file.\n";
  }
  (help += '\n') += kExitStatus;
  return help;
}

}  // namespace molvek::cli
