/*
 * Turns file bytes into pane text and back, holding the whole encoded text in memory each way.
 */
#include "workbench/TextFiles.h"

#include "platform/codec.h"
#include "workbench/text/text_file.h"

namespace molvek {

std::optional<Text> ReadTextFile(const QString& path, QString* reason, const FileProgress& progress) {
  std::optional<std::string> bytes = ReadFileBytes(path, reason, progress);
  if (!bytes) return std::nullopt;
  Text text = DecodeText(*bytes);
  bytes.reset();  // a big file is not held twice
  PaneTextFromFileInPlace(text);
  return text;
}

FileResult WriteTextFile(TextView pane_text, const QString& path, const FileProgress& progress) {
  const std::string bytes = EncodeText(pane_text);
  // The line break is a piece of its own, so the encoded bytes need not be regrown to append it.
  const std::string_view pieces[] = {bytes, SaveAddsLineBreak(pane_text) ? "\r\n" : ""};
  return SaveFileBytes(path, pieces, progress);
}

}  // namespace molvek
