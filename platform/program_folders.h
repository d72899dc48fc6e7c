// Where the workbench keeps Tools.rel, Lng.txt and the batch file of a tool
// launch.
//
// A program whose folder the user can write (a build, a copy unpacked in
// the user's own folders) keeps them beside itself, named relative to the
// current directory, which is that folder. An installed program, whose
// folder belongs to the system, reads Tools.rel and Lng.txt first from the
// user's configuration folder and then from its own folder (the defaults a
// packager ships), saves Tools.rel into the user's folder, and writes each
// batch file under a new name of its own into the user's runtime folder.
//
//   program folder    writable  Tools.rel read from                  saved to
//   build/bin         yes       ./Tools.rel                          ./Tools.rel
//   /usr/lib/molvek   no        ~/.config/molvek/, /usr/lib/molvek/  ~/.config/molvek/Tools.rel
#pragma once

#include "platform/files.h"

#include <QString>

namespace molvek {

struct ProgramFolders {
  bool beside_program = true;  // the program's folder is writable: everything stays in it
  QString program;             // the program's folder
  QString user_config;         // $XDG_CONFIG_HOME/molvek, by default ~/.config/molvek
  QString runtime;             // $XDG_RUNTIME_DIR, or the system's temporary folder
};

// True when the user may make files in `folder` (the system's own answer:
// for root a read-only folder is writable). False for a missing folder.
[[nodiscard]] bool IsWritableFolder(const QString& folder);

// The user's configuration folder of the workbench: "molvek" in the folder
// QStandardPaths gives for configuration ($XDG_CONFIG_HOME, ~/.config).
[[nodiscard]] QString UserConfigFolder();

// The user's runtime folder when the environment names a usable one
// ($XDG_RUNTIME_DIR: the user's own, mode 0700), else the system's
// temporary folder.
[[nodiscard]] QString UserRuntimeFolder();

// The folders of the program in `program_folder`: beside it when it is
// writable, the user's folders otherwise.
[[nodiscard]] ProgramFolders FoldersOfProgram(const QString& program_folder);

// Makes `folder` and the folders above it that are missing; ok when it
// exists afterwards. The reason names the folder that could not be made.
[[nodiscard]] FileResult MakeFolderPath(const QString& folder);

}  // namespace molvek
