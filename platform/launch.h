// Starting the user's tools and the text editor: the batch file that runs a
// command line through the system's command interpreter, a program started
// with its parameters, and a text file opened in the desktop's editor.
//
// On Windows the batch file is temp.bat, run by cmd.exe; on POSIX it is
// temp.sh, run by /bin/sh. Everything is started detached and never waited for.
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

// Runs the batch file at `batch_path` with the interpreter, in `folder`,
// minimised where the system has windows.
[[nodiscard]] StartResult StartBatchFile(const QString& batch_path, const QString& folder);

// Starts `program` (found on the search path when it names no folder) with
// `parameters`, the text the user wrote after it, in `folder`. On Windows the
// text is passed as it stands, after the quoted program name; on POSIX it is
// split into arguments at blanks, double quotes keeping a blank inside one.
// An empty `program` takes the first word of `parameters` as the program.
[[nodiscard]] StartResult StartProgramLine(const QString& program, const QString& parameters,
                                           const QString& folder, WindowMode mode);

// Opens the text file at `path` in the desktop's editor for text files
// (Notepad on Windows; the desktop's choice through xdg-open elsewhere).
[[nodiscard]] StartResult OpenInTextEditor(const QString& path);

}  // namespace molvek
