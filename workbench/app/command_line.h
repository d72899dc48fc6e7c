// The workbench's command line: `MOLVEK [FILE...] [WORD...]`.
//
// The arguments after the program's name are read in order. "cat" and "esp"
// (in any letter case) always belong to the language word; any other
// argument that names an existing file (not a folder), as given or relative
// to the folder the program was started in, is a file to open; every other
// argument belongs to the word. The word's parts are joined by blanks, as the
// whole command line was before files were taken.
//
//   MOLVEK a.txt b.txt      -> files a.txt, b.txt; word ""
//   MOLVEK cat a.txt        -> file a.txt; word "cat"
//   MOLVEK missing.txt      -> no file; word "missing.txt"
//
// A first argument "--help" or "--version" asks for that text instead of a
// window; the other arguments are then ignored.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace molvek {

enum class CommandLineRequest { kRun, kHelp, kVersion };

struct CommandLine {
  QStringList files;  // absolute paths, in the order given
  QString word;       // the interface language's word (ProgramState::CommandLineWord)
};

// The program's arguments, the name first, after QApplication is made. On
// POSIX they are the bytes of argv with the escapes of path_text.h, so a
// file name that isn't UTF-8 still names its file (Qt's own list turns such
// bytes into U+FFFD).
[[nodiscard]] QStringList ProgramArguments(int argc, char* argv[]);

// What the arguments (the program's name first) ask for.
[[nodiscard]] CommandLineRequest RequestOf(const QStringList& arguments);

// The files and the word of the arguments (the program's name first),
// relative names taken from `start_folder`.
[[nodiscard]] CommandLine ReadCommandLine(const QStringList& arguments, const QDir& start_folder);

// What `MOLVEK --help` and `MOLVEK --version` print, each ending in a line break.
[[nodiscard]] QString CommandLineHelp();
[[nodiscard]] QString VersionText();

}  // namespace molvek
