// Starting a tool of the list. A tool whose command line names a program
// (".exe", ".com" or ".bat" anywhere in it, in any letter case) is started
// directly; on POSIX a document or a folder is opened by the desktop's
// opener; anything else becomes the one line of the batch file (temp.bat
// or temp.sh beside the program, a file of its own for an installed one),
// which the command interpreter runs. The tool's work directory
// is the current directory while it starts; the old one is current again
// afterwards, also when the launch fails.
//
//   File      Params  WorkDir     command line          started
//   notepad.exe        (empty)    notepad.exe           directly
//   notes.txt          C:\Docs    C:\Docs\notes.txt     through temp.bat
//   x.exe     -a       C:\Tools\  C:\Tools\\x.exe -a    directly
#pragma once

#include "platform/process.h"
#include "platform/program_folders.h"
#include "workbench/tools/tool_list.h"

#include <functional>

namespace molvek {

// True when `command_line`, in lower case, holds ".exe", ".com" or ".bat".
[[nodiscard]] bool IsProgramCommand(const QString& command_line);

// File, a blank and Params with the blanks at both ends removed, after
// WorkDir and the separator when WorkDir is set.
[[nodiscard]] QString ToolCommandLine(const ToolEntry& tool, QChar separator);

// A tool started directly: the program (WorkDir, the separator and File) and
// the parameters. With File empty the program is empty and the parameters
// are the whole command line, whose first word names the program.
struct DirectStart {
  QString program;
  QString parameters;
};
[[nodiscard]] DirectStart DirectStartOf(const ToolEntry& tool, QChar separator);

// The batch file's line: the command line, where the path made of WorkDir,
// the separator and File is one quoted word, so that blanks and the
// interpreter's special characters in a folder name stay part of the path.
// Without a work directory, or with File empty, it is the command line itself.
[[nodiscard]] QString BatchLine(const ToolEntry& tool, QChar separator,
                                const std::function<QString(const QString&)>& quote);

// The batch file's line for an executable file at `program_path` (POSIX):
// the quoted path, then each argument of `params` quoted, split as a Windows
// program reads its command line (SplitArguments, platform/command_line.h),
// since Tools.rel comes from Windows.
//
//   ProgramFileBatchLine("/a b/x", "\"\" a\"\"b \\\"z $HOME", [..]) == "[/a b/x] [] [ab] [\"z] [$HOME]"
[[nodiscard]] QString ProgramFileBatchLine(const QString& program_path, const QString& params,
                                           const std::function<QString(const QString&)>& quote);

// How a launch starts processes; tests pass one that records.
struct ToolStarter {
  std::function<StartResult(const QString& program, const QString& parameters, const QString& folder)>
      start_program;
  std::function<StartResult(const QString& batch_path, const QString& folder)> start_batch;
  std::function<StartResult(const QString& path, const QString& folder)> open_document;
};

// Starts through the platform: a normal window for a program, a minimised
// one for the batch file, the desktop's opener for a document.
[[nodiscard]] ToolStarter PlatformToolStarter();

struct LaunchResult {
  bool ok = false;
  QString message;  // why the tool did not start, for the message box
};

// Starts the tool in slot `slot` (1 .. ToolCount) of `list`. A relative work
// directory is taken from the current directory. A tool that is not a
// program goes, on POSIX, to the desktop's opener when its whole command
// line names an existing folder or a file that is not executable
// (LaunchTargetOf); anything else goes through the batch file, an
// executable file with its parameters quoted as arguments (ProgramFileBatchLine). Beside the program the
// batch file is BatchFileName() in the work directory, or the current
// directory when there is none; for an installed program it is a new file
// of its own in the user's runtime folder (WritePrivateBatchFile), run in
// that same directory.
[[nodiscard]] LaunchResult LaunchTool(const ToolList& list, int slot,
                                      const ToolStarter& starter = PlatformToolStarter(),
                                      const ProgramFolders& folders = {});

}  // namespace molvek
