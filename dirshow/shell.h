// What Dirshow asks of the system: open a path with the desktop's shell,
// and report a path the shell refused. One source per system.
#pragma once

#include "dirshow/cut.h"

#include <string>

namespace dirshow {

// The path separator of the system: '\' or '/'.
[[nodiscard]] char PathSeparator();

// How the system's command-line arguments make characters (see cut.h).
struct ArgumentCharacters {
  Characters characters = Characters::kBytes;
  LeadBytes lead_bytes;  // for Characters::kDoubleByte
};
[[nodiscard]] ArgumentCharacters SystemArgumentCharacters();

// Whether `path` names a folder that exists (a link to one counts).
[[nodiscard]] bool IsFolder(const std::string& path);

// Asks the shell to open `path` (a folder or a file); false when it refused.
[[nodiscard]] bool OpenWithShell(const std::string& path);

// Tells the user the shell refused `path`: a message box captioned
// "Not found" with the path as its text.
void ReportNotFound(const std::string& path);

}  // namespace dirshow
