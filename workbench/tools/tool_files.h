// Which Tools.rel and Lng.txt the workbench reads and which Tools.rel it
// saves, in the folders of ProgramFolders (platform/program_folders.h).
//
// Beside the program the names stay relative ("Tools.rel"), so they resolve
// against the current directory as always. An installed program takes the
// first file that exists in the user's configuration folder, then in its own
// folder, and saves into the user's folder, made when it is missing.
//
//   user folder holds  program folder holds  read
//   Tools.rel          Tools.rel             ~/.config/molvek/Tools.rel
//   -                  Tools.rel             <program folder>/Tools.rel
//   -                  -                     none (the missing file of the user)
#pragma once

#include "platform/files.h"
#include "platform/program_folders.h"
#include "workbench/tools/tool_list.h"

#include <QString>

namespace molvek {

// The Tools.rel to read.
[[nodiscard]] QString ToolsFileToRead(const ProgramFolders& folders);

// The Lng.txt to read (the workbench never writes one).
[[nodiscard]] QString LanguageFileToRead(const ProgramFolders& folders);

// The Tools.rel the tools editor saves.
[[nodiscard]] QString ToolsFileToWrite(const ProgramFolders& folders);

// Saves `list` into ToolsFileToWrite, making the user's folder first when
// the program is installed; on failure the old file stays whole and the
// reason comes back.
[[nodiscard]] FileResult SaveToolsFile(const ToolList& list, const ProgramFolders& folders);

}  // namespace molvek
