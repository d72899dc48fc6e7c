/*
 * Builds the bash and zsh completion scripts as strings from the command list. Each script is a
 * fixed shell function with generated pieces set into it: the operation names, and one case branch
 * per operation for its options. The shell name picks the builder, and both builders walk
 * AllCommands at the time of the call, so a command added there reaches both scripts with no
 * change here.
 */
#include "cli/completion.h"

#include "cli/commands.h"

namespace molvek::cli {
namespace {

// The script texts below also spell --help out in their literals, so changing it here alone leaves
// them behind.
constexpr std::string_view kHelpOption = "--help";

// The command's options and --help, separated by blanks.
std::string OptionWords(const Command& command) {
  std::string words(kHelpOption);
  for (const OptionSpec& option : command.options) (words += ' ') += option.name;
  return words;
}

// The options that take a value, as a bash case pattern: "--lines|--from".
std::string ValueOptionPattern() {
  // The options of all commands go into one pattern because the bash script tests the previous
  // word before it looks at the operation.
  std::string pattern;
  for (const Command& command : AllCommands()) {
    for (const OptionSpec& option : command.options) {
      if (!option.takes_value || pattern.find(option.name) != std::string::npos) continue;
      if (!pattern.empty()) pattern += '|';
      pattern += option.name;
    }
  }
  return pattern;
}

// In the script, word 1 completes to an operation, a word after a value option gets no proposals,
// and a hyphen with at least one more character gets options. Everything else, a lone '-'
// included, goes to file names.
std::string BashScript() {
  std::string operations = "--help --version";
  std::string option_cases;
  for (const Command& command : AllCommands()) {
    (operations += ' ') += command.name;
    // A command without options needs no branch: the script starts with options='--help'. The
    // words go between single quotes unescaped, so an option name must not hold a quote.
    if (!command.options.empty()) {
      option_cases += "    " + std::string(command.name) + ") options='" + OptionWords(command) + "' ;;\n";
    }
  }
  // If no option took a value the pattern would be empty, which bash rejects as a syntax error;
  // '--' then fills its place.
  const std::string value_options = ValueOptionPattern();
  return "# bash completion for molvek-text (written by molvek-text --completion bash)\n"
         "_molvek_text() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  COMPREPLY=()\n"
         "  if ((COMP_CWORD == 1)); then\n"
         "    COMPREPLY=($(compgen -W '" +
         operations +
         "' -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case $prev in\n"
         "    " +
         (value_options.empty() ? "--" : value_options) +
         ") return ;;\n"
         "  esac\n"
         "  local options='--help'\n"
         "  case ${COMP_WORDS[1]} in\n" +
         option_cases +
         "  esac\n"
         "  if [[ $cur == -?* ]]; then\n"
         "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
         "  else\n"
         "    compopt -o filenames 2>/dev/null\n"
         "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
         "  fi\n"
         "}\n"
         "complete -F _molvek_text molvek-text\n";
}

// `text` inside zsh single quotes.
std::string ZshQuoted(std::string_view text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted += "'";
}

// A value option becomes '--lines:number: ', whose blank action tells zsh that a value is due but
// has no proposals. -S stops offering options after '--'.
std::string ZshArguments(const Command& command) {
  std::string line = "_arguments -S '--help[show the usage of the operation]'";
  for (const OptionSpec& option : command.options) {
    ((line += " '") += option.name) += option.takes_value ? ":number: '" : "'";
  }
  return line + " '*:file:_files'";
}

std::string ZshScript() {
  std::string operations;
  std::string argument_cases;
  for (const Command& command : AllCommands()) {
    // _describe splits each entry at its first colon, so a command name must not hold one.
    operations += "    " + ZshQuoted(std::string(command.name) + ":" + std::string(command.summary)) + "\n";
    argument_cases += "    " + std::string(command.name) + ") " + ZshArguments(command) + " ;;\n";
  }
  // zsh counts words from 1, so the operation is word 2. The shift and the decrement of CURRENT
  // drop the program's name, and _arguments then sees the operation as the command word.
  return "#compdef molvek-text\n"
         "# zsh completion for molvek-text (written by molvek-text --completion zsh)\n"
         "_molvek-text() {\n"
         "  local -a operations\n"
         "  operations=(\n" +
         operations +
         "  )\n"
         "  if ((CURRENT == 2)); then\n"
         "    _describe -t operations 'operation' operations\n"
         "    compadd -- --help --version\n"
         "    return\n"
         "  fi\n"
         "  local operation=$words[2]\n"
         "  shift words\n"
         "  ((CURRENT--))\n"
         "  case $operation in\n" +
         argument_cases +
         "  esac\n"
         "}\n"
         "_molvek-text \"$@\"\n";
}

}  // namespace

std::optional<std::string> CompletionScript(std::string_view shell) {
  if (shell == "bash") return BashScript();
  if (shell == "zsh") return ZshScript();
  return std::nullopt;
}

}  // namespace molvek::cli
