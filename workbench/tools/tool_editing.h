// The rules of the tools editor: storing its four fields into the list,
// deleting a tool, and splitting a path into a file and a folder. The
// separator is the platform's ('\' on Windows, '/' on POSIX).
#pragma once

#include "workbench/tools/tool_list.h"

#include <cstdint>

namespace molvek {

// The editor's four fields, Ed(0) .. Ed(3).
struct ToolFields {
  QString title;
  QString file;
  QString work_dir;
  QString params;
};

struct FileAndFolder {
  QString file;
  QString folder;
};

// The file field as stored: a full path is cut after its last separator,
// which the folder keeps; a bare name takes `work_dir_field` as its folder.
//
//   SplitToolPath("C:\\a\\b\\c\\x.exe", "D:\\", '\\') == {"x.exe", "C:\\a\\b\\c\\"}
//   SplitToolPath("x.exe", "D:\\w", '\\')             == {"x.exe", "D:\\w"}
[[nodiscard]] FileAndFolder SplitToolPath(const QString& file_field, const QString& work_dir_field,
                                          QChar separator);

// A path chosen with Browse, for the file and work directory fields: the
// folder without its closing separator. A path with no separator is all file.
//
//   SplitChosenPath("C:\\a\\x.exe", '\\') == {"x.exe", "C:\\a"}
[[nodiscard]] FileAndFolder SplitChosenPath(const QString& path, QChar separator);

enum class StoreOutcome { kStored, kListFull, kNoTitle };

// Stores the fields into slot `selected`, or appends a tool when it is 0.
// A tool needs a title: an empty one would end the list when Tools.rel is
// read again, losing the tool and every tool after it, so it is refused (a
// title of blanks is kept). The list holds twelve tools at most: a new tool
// beyond that is refused. A refusal changes nothing.
[[nodiscard]] StoreOutcome StoreTool(ToolList& list, std::int16_t selected, const ToolFields& fields,
                                     QChar separator);

// Removes the tool in slot `selected`, moving the later ones up. Slot 0 or a
// slot beyond the list does nothing and gives false.
bool DeleteTool(ToolList& list, std::int16_t selected);

}  // namespace molvek
