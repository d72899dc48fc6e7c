// The families of subcommands; each lives in its own commands_*.cpp.
#pragma once

#include "cli/command.h"
#include "workbench/ops/operation.h"

#include <vector>

namespace molvek::cli {

std::vector<Command> LineModelCommands();
std::vector<Command> TransformCommands();
std::vector<Command> SelectionCommands();
std::vector<Command> FindCommands();
std::vector<Command> LinesCommands();
// find --regex and replace-all --regex (commands_regex.cpp).
int FindRegex(const Context& ctx, const Text& pattern, std::int64_t from);
int ReplaceAllRegex(const Context& ctx, const Text& pattern, const Text& replacement);
std::vector<Command> FileCommands();
// sort: the row of the sorting window's Ok (commands_sort.cpp).
int RunSort(const Context& ctx, ops::Sort sort);

// Every subcommand, in the order --help lists them.
const std::vector<Command>& AllCommands();

}  // namespace molvek::cli
