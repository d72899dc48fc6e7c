/*
 * Turns the text of the tools file into a list and back, and words the message a reading calls
 * for. ReadTools decodes the bytes and hands the text to ParseTools; WriteTools goes the other way
 * through FormatTools. The result of a reading then goes to ReadToolsMessage, whose caller keeps
 * the flag that stops a repeated notice.
 */
#include "workbench/tools/tool_list.h"

#include "platform/codec.h"
#include "platform/qt_text.h"
#include "workbench/tools/config_lines.h"

#include <QFileInfo>

namespace molvek {

ReadToolsResult ParseTools(QStringView text, ToolList& list) {
  ReadToolsResult result;
  result.ok = true;
  list.ToolCount = 0;
  ToolEntry& scratch = list.ToolTable[0];
  scratch = ToolEntry();
  ConfigLines reader(text, LoneLfRuleOf(text));
  while (!reader.AtEnd()) {
    scratch.Title = reader.Next().toString();
    if (scratch.Title.isEmpty()) break;  // the closing empty line
    // Tested only after a non-empty title, so twelve tools and the closing line pass, while a
    // thirteenth title sets too_many.
    if (list.ToolCount == kMaxTools) {
      result.too_many = true;
      break;
    }
    if (!reader.AtEnd()) scratch.File = reader.Next().toString();
    if (!reader.AtEnd()) scratch.WorkDir = reader.Next().toString();
    if (!reader.AtEnd()) scratch.Params = reader.Next().toString();
    // The count goes up first, so copies land in slots 1 to 12 and never in slot 0, which scratch
    // refers to.
    ++list.ToolCount;
    list.ToolTable[list.ToolCount] = scratch;
  }
  return result;
}

QString FormatTools(const ToolList& list) {
  const QString crlf = QStringLiteral("\r\n");
  QString text;
  for (int i = 1; i <= list.ToolCount; ++i) {
    const ToolEntry& tool = list.ToolTable[i];
    text += tool.Title + crlf + tool.File + crlf + tool.WorkDir + crlf + tool.Params + crlf;
  }
  return text + crlf;
}

ReadToolsResult ReadTools(ToolList& list, const QString& path) {
  // Set before the early returns, so a failed reading doesn't leave the previous tools in use.
  list.ToolCount = 0;
  ReadToolsResult result;
  if (!QFileInfo::exists(path)) {
    result.missing = true;
    return result;
  }
  const std::optional<std::string> bytes = ReadFileBytes(path, &result.reason);
  if (!bytes) return result;
  return ParseTools(ToQString(DecodeText(*bytes)), list);
}

FileResult WriteTools(const ToolList& list, const QString& path) {
  return SaveFileBytes(path, EncodeText(ToText(FormatTools(list))));
}

QString ReadToolsMessage(const ReadToolsResult& result, const QString& path, bool* told_too_many) {
  if (!result.ok) {
    if (result.missing) return QString();
    return QStringLiteral("The tools list %1 can't be read: %2.").arg(path, result.reason);
  }
  if (result.too_many && !*told_too_many) {
    *told_too_many = true;
    return QStringLiteral(
               "The tools list %1 holds more than %2 tools. Only the first %2 are loaded; "
               "saving in the tools editor keeps just these.")
        .arg(path)
        .arg(kMaxTools);
  }
  return QString();
}

}  // namespace molvek
