// Starting the user's tools and the text editor: the batch file that runs a
// command line through the system's command interpreter, a program started
// with its parameters, and a text file opened in the desktop's editor.
//
// On Windows the batch file is temp.bat, run by cmd.exe; on POSIX it is
// temp.sh, run by /bin/sh. Everything is started detached and never waited
// for; on POSIX the shell and the opener are watched for a moment, since
// their status is the one sign that a start failed (process_posix.h).
#pragma once

#include "platform/files.h"
#include "platform/process.h"

#include <QString>

#include <string>

namespace molvek {

// "temp.bat" or "temp.sh".
[[nodiscard]] QString BatchFileName();

// The bytes of a one-line batch file holding `line`: the system's code page,
// ended by the interpreter's line end (CR LF for cmd.exe, LF for /bin/sh,
// which would read a CR as part of the last word).
[[nodiscard]] std::string BatchFileBytes(const QString& line);

// A batch file written for a launch: its path, or why it could not be
// written.
struct WrittenBatchFile {
  QString path;
  FileResult written;
};

// Writes the one-line batch file holding `line` (BatchFileBytes) into
// `folder` under a new name "molvek-XXXXXX" with the suffix of
// BatchFileName(), readable, writable and runnable by the user alone (mode
// 0700). The name is chosen and the file created in one step that fails
// when the name exists, so a file another user placed in a shared folder is
// never the one written or run. The file stays after the call.
[[nodiscard]] WrittenBatchFile WritePrivateBatchFile(const QString& folder, const QString& line);

// `path` as one word of a batch line, quoted so that no character of it
// means anything to the interpreter: '...' for /bin/sh, "..." with % doubled
// for cmd.exe.
//
//   QuoteForBatch("/a b/it's")  == "'/a b/it'\\''s'"     (POSIX)
[[nodiscard]] QString QuoteForBatch(const QString& path);

// What a path that is not a program (".exe", ".com", ".bat") names, for the
// way a tool starts. On POSIX /bin/sh can run only an executable file, so an
// existing folder, or an existing file that is not executable, is a
// kDocument, which the desktop's opener starts, and an existing executable
// file is a kProgramFile, whose parameters are its arguments. On Windows
// every path is kOther: cmd.exe opens documents and folders itself.
enum class LaunchTarget { kOther, kProgramFile, kDocument };
[[nodiscard]] LaunchTarget LaunchTargetOf(const QString& path);

// Opens the document or folder at `path` with the desktop's opener, in
// `folder`: xdg-open, found on the search path, on POSIX; the shell's "open"
// on Windows. A failure of the opener within its first moment is reported.
[[nodiscard]] StartResult OpenWithDesktop(const QString& path, const QString& folder);

// Runs the batch file at `batch_path` with the interpreter, in `folder`,
// minimised where the system has windows. On POSIX a shell that ends at once
// with a status other than 0 (127: a command not found) is a failed start.
[[nodiscard]] StartResult StartBatchFile(const QString& batch_path, const QString& folder);

// Starts `program` (found on the search path when it names no folder) with
// `parameters`, the text the user wrote after it, in `folder`. On Windows the
// text is passed as it stands, after the quoted program name, and the program
// splits it; on POSIX it is split into arguments here by the same rule
// (SplitArguments, platform/command_line.h), and no shell sees them.
// An empty `program` takes the first word of `parameters` as the program.
[[nodiscard]] StartResult StartProgramLine(const QString& program, const QString& parameters,
                                           const QString& folder, WindowMode mode);

// Opens the text file at `path` in the desktop's editor for text files
// (Notepad on Windows; the desktop's choice through OpenWithDesktop
// elsewhere).
[[nodiscard]] StartResult OpenInTextEditor(const QString& path);

}  // namespace molvek
