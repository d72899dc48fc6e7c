/*
 * Moves bytes and tool lists between the tests and the code they check; the list helpers rely on
 * slots being counted from 1.
 */
#include "tests/tools/tools_support.h"

#include <gtest/gtest.h>

#include <QFile>

namespace molvek::testing {

// A failed ASSERT leaves only this function, so the calling test goes on.
void WriteBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

std::string FileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

ToolList ListOf(const std::vector<ToolEntry>& tools) {
  ToolList list;
  // The count goes up before it is used as index, so the first tool lands in slot 1.
  for (const ToolEntry& t : tools) list.ToolTable[++list.ToolCount] = t;
  return list;
}

std::vector<ToolEntry> ToolsOf(const ToolList& list) {
  return std::vector<ToolEntry>(list.ToolTable.begin() + 1, list.ToolTable.begin() + 1 + list.ToolCount);
}

}  // namespace molvek::testing

namespace molvek {
// Lives in ToolEntry's own namespace so that GoogleTest can find it.
void PrintTo(const ToolEntry& t, std::ostream* os) {
  *os << "{" << t.Title.toStdString() << " | " << t.File.toStdString() << " | " << t.WorkDir.toStdString() << " | "
      << t.Params.toStdString() << "}";
}
}  // namespace molvek
