// The list of external tools and its file Tools.rel.
//
// Tools.rel holds four lines per tool (title, file, work directory,
// parameters), each exactly as typed, and one empty line that ends the list;
// lines end with CR LF and the file is in the system's code page. A list of
// no tools is the one empty line. Reading, a line ends at CR LF or a CR alone;
// an LF alone ends one too when the file holds no CR at all, as Linux editors
// write it, and is a character of its field otherwise (config_lines.h).
//
// Reading stops at an empty title, so a tool with an empty title and all
// tools after it would not be read back; the editor stores none. A file that ends inside a tool still
// gives that tool; its missing fields are those of the tool read before it
// (empty for the first tool of the file).
#pragma once

#include "platform/files.h"

#include <QString>

#include <array>
#include <cstdint>

namespace molvek {

inline constexpr std::int16_t kMaxTools = 12;
inline constexpr char kToolsFileName[] = "Tools.rel";

struct ToolEntry {
  QString Title;    // caption of the menu entry and of the editor's line
  QString File;     // program, batch file, document or command
  QString WorkDir;  // put in front of File and made current for the launch
  QString Params;   // written after File

  friend bool operator==(const ToolEntry&, const ToolEntry&) = default;
};

// Slots 1 .. ToolCount hold the tools in menu order; slot 0 is the reader's
// scratch; slots above ToolCount may hold old values and mean nothing.
struct ToolList {
  std::array<ToolEntry, kMaxTools + 1> ToolTable;
  std::int16_t ToolCount = 0;
};

struct ReadToolsResult {
  bool ok = false;        // the file was read
  bool missing = false;   // there is no such file (not ok, and nothing to report)
  bool too_many = false;  // it held more than twelve tools; the first twelve were kept
  QString reason;         // why it could not be read, when it exists
};

// Fills `list` from the text of a Tools.rel (see above). Always ok.
ReadToolsResult ParseTools(QStringView text, ToolList& list);

// The text of Tools.rel for the tools of `list`.
[[nodiscard]] QString FormatTools(const ToolList& list);

// Reads the file at `path` into `list`. On failure ToolCount is 0.
ReadToolsResult ReadTools(ToolList& list, const QString& path = QString::fromLatin1(kToolsFileName));

// Replaces the file at `path` with the tools of `list`; on failure the old
// file stays whole and the reason comes back.
[[nodiscard]] FileResult WriteTools(const ToolList& list,
                                    const QString& path = QString::fromLatin1(kToolsFileName));

// The message a reading needs, if any: a file that exists and can't be read,
// or one with more than twelve tools (said only while `*told_too_many` is
// false, which it then becomes). Empty when all is well or the file is missing.
[[nodiscard]] QString ReadToolsMessage(const ReadToolsResult& result, const QString& path, bool* told_too_many);

}  // namespace molvek
