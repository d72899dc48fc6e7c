// Helpers for the tools tests: files in a temporary folder, lists built from
// a few entries, and readable names for QString in test output.
#pragma once

#include "workbench/tools/tool_list.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace molvek::testing {

// Writes `bytes` to `path` exactly; fails the test if it can't.
void WriteBytes(const QString& path, const std::string& bytes);
// The bytes of the file at `path`, or "<missing>".
std::string FileBytes(const QString& path);

// A list holding `tools` in slots 1 ...
ToolList ListOf(const std::vector<ToolEntry>& tools);
// The tools of a list, slots 1 .. ToolCount.
std::vector<ToolEntry> ToolsOf(const ToolList& list);

}  // namespace molvek::testing

namespace molvek {
void PrintTo(const ToolEntry& t, std::ostream* os);
}
